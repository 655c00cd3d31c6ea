#pragma once

#include <QString>

namespace qzo {

// Removes the white space that PDF text spreads inside web addresses ("https : // www. example
// .org / page") so that link detection sees one address. Stateless.
class PdfLexoraUrlTextRepairer
{
public:
    QString Repair(const QString& text) const;

    // Where the address that starts at start ends: at a bracket, at the first character that
    // cannot be part of an address, or at white space followed by ordinary text.
    static qsizetype FindUrlEnd(const QString& text, qsizetype start);
    // After the white space at position comes the end, a bracket or a word without . / ? & =
    static bool IsLikelyTextAfterUrl(const QString& text, qsizetype position);
    static bool IsUrlCharacter(QChar character);
};

} // namespace qzo
