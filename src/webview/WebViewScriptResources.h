#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace qzo {

// Raised when a page script is asked for that the program does not carry.
class ScriptResourceMissingError : public std::runtime_error
{
public:
    explicit ScriptResourceMissingError(const QString& fileName);
};

// The page scripts that the program carries as Qt resources, found by file name.
class WebViewScriptResources
{
public:
    // The resource folder that holds every page script.
    static QString ResourceFolder();

    // The text of the script whose file name equals `fileName` (letter case ignored; a folder part is
    // dropped). Read anew on every call. Throws ScriptResourceMissingError when there is none.
    static QString Load(const QString& fileName);

    // The file names of all page scripts, in their stored order.
    static QStringList Names();
};

} // namespace qzo
