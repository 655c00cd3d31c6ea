#pragma once

#include <QString>

#include <optional>

namespace qzo {

class AppConfig;

// Writes the browser's own pages (start, help, error) into the data folder so that the web
// view shows them like any page: "start_<lang>.html", "manual_<lang>.html", "invalid_<lang>.html".
// The pages are resources of the program, copied byte for byte; the start and help pages then get
// their logo address and the help page its shortcut cards.
class BuiltInPageWriter
{
public:
    enum class Page { Start, Manual, Invalid };

    // The language id of the settings record: "en", "nl" or "de"; English without one.
    static QString LanguageId(const AppConfig& config);

    // The page file name, lower case, for example "start_de.html".
    static QString FileName(Page page, const QString& languageId);

    // The resource address of a page file name, for example ":/qzo/pages/start_de.html".
    static QString ResourcePath(const QString& fileName);

    // Writes the page of the record's language (placeholders filled) and returns its full path;
    // none when the program has no such page (an older file of that name is gone then). Throws
    // FileSystemError when the folder or the page file cannot be written.
    static std::optional<QString> Write(Page page, const AppConfig& config, const QString& dataFolder);

    // Copies the page resource unchanged into the data folder. None when the resource does not
    // exist; throws FileSystemError when the old file cannot be removed or the new one written.
    static std::optional<QString> WritePageFromResource(const QString& pageName, const QString& dataFolder);

    // Copies a resource's bytes to the path: false when the resource does not exist or the copy
    // fails.
    static bool WriteEmbeddedResourceToFile(const QString& resourcePath, const QString& path);

    // One card per bound shortcut, key text and title HTML-encoded.
    static QString BuildShortcutCards(AppConfig& config);
};

} // namespace qzo
