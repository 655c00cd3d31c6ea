/*
 * White space is taken out of web addresses, while the text around them is copied unchanged.
 * Repair looks for address starts with one shared expression, asks FindUrlEnd how far each address
 * runs, and strips that stretch only. FindUrlEnd walks character by character and, at white space,
 * lets IsLikelyTextAfterUrl look at the next word to decide whether the address goes on. Nothing
 * is kept between calls except the compiled expression.
 */
#include "pdf/blocks/PdfLexoraUrlTextRepairer.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/blocks/PdfLexoraLineText.h"
#include "pdf/kvd/KvdWebArchive.h"

#include <QRegularExpression>

namespace qzo {

namespace {

// Compiled on the first call and shared afterwards. The archive form begins at its host name, so
// it matches ahead of the http inside it and the whole prefix counts as one start.
const QRegularExpression& StartExpression()
{
    static const QRegularExpression expression = [] {
        QRegularExpression compiled(
            QStringLiteral(R"((?:https?|HTTPS?)\s*:\s*/\s*/)"
                           R"(|www\s*\.)"
                           R"(|%1\s*/\s*web\s*/\s*[0-9]+\s*/\s*(?:https?|HTTPS?)\s*:\s*/\s*/)")
                .arg(KvdWebArchive::HostPattern()),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        compiled.optimize();
        return compiled;
    }();
    return expression;
}

bool IsWhiteSpace(QChar character)
{
    return PdfLexoraTextStructureAnalyzer::IsWhiteSpace(character);
}

QString WithoutWhiteSpace(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar character : text) {
        if (!IsWhiteSpace(character))
            result += character;
    }
    return result;
}

} // namespace

QString PdfLexoraUrlTextRepairer::Repair(const QString& text) const
{
    if (PdfLexoraTextStructureAnalyzer::IsBlank(text))
        return text;

    QString repaired;
    repaired.reserve(text.size());
    // Everything before end has already been copied to the result.
    qsizetype end = 0;
    auto matches = StartExpression().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype start = match.capturedStart();
        if (start < end)
            continue;
        repaired += QStringView(text).mid(end, start - end);
        // The matched start is part of the address whatever its spacing ("web.archive.org / web /
        // 2020 / https : //"), so the end is searched after it.
        end = FindUrlEnd(text, match.capturedEnd());
        repaired += WithoutWhiteSpace(QStringView(text).mid(start, end - start));
    }
    repaired += QStringView(text).mid(end);
    return repaired;
}

qsizetype PdfLexoraUrlTextRepairer::FindUrlEnd(const QString& text, qsizetype start)
{
    qsizetype position = start;
    for (; position < text.size(); ++position) {
        const QChar character = text.at(position);
        if (QStringView(u"()<>[]").contains(character))
            break;
        // The position stays on the white space when the address ends here, so the gap before the
        // next word is kept.
        if (IsWhiteSpace(character)) {
            if (IsLikelyTextAfterUrl(text, position))
                break;
            continue;
        }
        if (!IsUrlCharacter(character))
            break;
    }
    return position;
}

bool PdfLexoraUrlTextRepairer::IsLikelyTextAfterUrl(const QString& text, qsizetype position)
{
    while (position < text.size() && IsWhiteSpace(text.at(position)))
        ++position;
    // White space at the end of the text stays outside the address.
    if (position >= text.size() || text.at(position) == u'(' || text.at(position) == u'[')
        return true;

    qsizetype tokenEnd = position;
    while (tokenEnd < text.size() && !IsWhiteSpace(text.at(tokenEnd)))
        ++tokenEnd;
    QString token = text.mid(position, tokenEnd - position);
    // A word that opens with a digit or a sign, such as "/" or "2020", continues the address.
    if (!PdfLexoraTextStructureAnalyzer::IsLetter(token.front()))
        return false;
    // The full stop or comma that ends a sentence or clause is no part of a host name.
    while (token.size() > 1 && QStringView(u".,;:!").contains(token.back()))
        token.chop(1);
    return !PdfLexoraLineText::ContainsAnyOf(token, u"./?&=");
}

// Commas and full stops are accepted too, so one that directly follows an address falls inside the
// stretch; it is kept, since only white space is removed.
bool PdfLexoraUrlTextRepairer::IsUrlCharacter(QChar character)
{
    return PdfLexoraTextStructureAnalyzer::IsLetterOrDigit(character)
        || QStringView(u"._~-!#$%&'*+,/:;=?@").contains(character);
}

} // namespace qzo
