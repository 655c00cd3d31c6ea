#pragma once

#include <QString>

#include <optional>

namespace qzo {

class AppConfig;

// Writes the browser's own pages (start, help, error) into the data folder so that the web
// view shows them like any page: "start_<lang>.html", "manual_<lang>.html", "invalid_<lang>.html".
class BuiltInPageWriter
{
public:
    enum class Page { Start, Manual, Invalid };

    // The language id of the settings record: "en", "nl" or "de"; English without one.
    static QString LanguageId(const AppConfig& config);

    // The page file name, lower case, for example "start_de.html".
    static QString FileName(Page page, const QString& languageId);

    // Writes the page (placeholders filled) and returns its full path. Throws
    // FileSystemError when the folder or the file cannot be written.
    static QString Write(Page page, const AppConfig& config, const QString& dataFolder);

    // One card per bound shortcut, key text and title HTML-encoded.
    static QString BuildShortcutCards(AppConfig& config);

    // The page text before its placeholders are filled.
    static QString Template(Page page, const QString& languageId);
};

} // namespace qzo
