#pragma once

#include <QString>

namespace qzo {

// Makes text taken from a PDF fit for an XML 1.0 file and an HTML page: control characters other
// than tab, line feed and carriage return (C0, DEL and C1) and Unicode noncharacters are dropped,
// and an unpaired surrogate becomes U+FFFD. One stray control character in a PDF's text must never
// fail a conversion or make the page invalid.
class KvdCharacterFilter
{
public:
    static QString Clean(const QString& text);
    static bool IsAllowed(char32_t codePoint);
};

} // namespace qzo
