/*
 * Folds the lines into one string from front to back, choosing at each join between dropping a
 * hyphen, joining directly and adding one space. Each choice looks only at the end of the text
 * built so far and the start of the next line, so an address spread over three lines is rejoined
 * step by step.
 */
#include "pdf/blocks/PdfLexoraParagraphTextBuilder.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/blocks/PdfLexoraLineText.h"

#include <limits>

namespace qzo {

QString PdfLexoraParagraphTextBuilder::Build(const PdfLexoraTextLineList& lines) const
{
    QString text;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line)
            continue;
        const QString& lineText = line->Text();
        if (text.isEmpty()) {
            text += lineText;
            continue;
        }
        // "infor-" followed by "mation" becomes "information". The hyphen must be the very last
        // character; a space after it leaves the join to the rules below.
        if (text.endsWith(u'-') && StartsWithLowercaseLetter(lineText)) {
            text.chop(1);
            text += lineText;
            continue;
        }
        const QString tail = PdfLexoraLineText::LastToken(PdfLexoraLineText::TrimEnd(text));
        const QString continuation = PdfLexoraLineText::TrimStart(lineText);
        const QString head = PdfLexoraLineText::FirstToken(continuation);
        if (LooksLikeUrlFragment(tail) && LooksLikeUrlFragment(head)) {
            text += continuation;
        } else {
            text += u' ';
            text += lineText;
        }
    }
    return text;
}

bool PdfLexoraParagraphTextBuilder::LooksLikeUrlFragment(const QString& token)
{
    if (PdfLexoraLineText::StartsWithIgnoringCase(token, "http://")
        || PdfLexoraLineText::StartsWithIgnoringCase(token, "https://")
        || PdfLexoraLineText::StartsWithIgnoringCase(token, "www."))
        return true;
    if (PdfLexoraLineText::ContainsAnyOf(token, u"/?&=@"))
        return true;
    return PdfLexoraLineText::LooksLikeDomain(token, std::numeric_limits<qsizetype>::max());
}

// The line opens with a lower-case letter. A line that opens with a digit or a capital keeps the
// hyphen before it ("pages 10-" + "20 ..." stays "10- 20"), so only the first visible character counts.
bool PdfLexoraParagraphTextBuilder::StartsWithLowercaseLetter(const QString& text)
{
    const QString trimmed = PdfLexoraLineText::TrimStart(text);
    // The empty check comes first because front() needs a character; a blank line therefore leaves
    // the hyphen in place.
    return !trimmed.isEmpty() && trimmed.front().category() == QChar::Letter_Lowercase;
}

} // namespace qzo
