#pragma once

#include "core/json/JsonContract.h"

#include <QString>

#include <optional>

namespace qzo {

// The UI texts in English, Dutch and German. One table is current for the whole
// process; every visible text is looked up in it by key when it is shown. Safe to
// call from any thread.
class LanguageUtilities
{
public:
    // Makes the table of the (normalised) language current. Throws when the table
    // cannot be read or is not a JSON object of texts; the current table then stays.
    static void LoadLanguage(const QString& languageId);

    // The text of the key in the current table, or the key itself when no table is
    // loaded or the key is missing. Never falls back to another language.
    static QString GetTranslation(const QString& key);

    // A freshly loaded table of the language, else of English, else an empty table.
    // Leaves the current table alone.
    static TextTable GetTranslationsForLanguage(const QString& languageId);

    // Reads and parses the table of the language anew; none when the document is JSON null.
    static std::optional<TextTable> LoadTranslations(const QString& languageId);

    // "nl" and "de" (trimmed, letter case ignored) stay; anything else becomes "en".
    static QString NormalizeLanguageIdentifier(const QString& languageId);

    // The resource address of a normalised language's table.
    static QString BuildLanguageUri(const QString& normalizedId);

    // The whole resource as UTF-8 text, without a byte-order mark. Throws when it
    // cannot be opened.
    static QString LoadJsonFromResource(const QString& address);
};

} // namespace qzo
