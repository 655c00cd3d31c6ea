/*
 * Merges neighbouring lines when a web or mail address was broken between them. Repair walks the
 * list and offers each pair to TryMerge, which takes the last token of the upper line and the
 * first of the lower, joins them and scores the result. A merged line stays current and is tried
 * against the next one, so an address over three or more lines is also restored. Blank lines are
 * passed through and never merged across. The input list is left unchanged.
 */
#include "pdf/blocks/PdfLexoraUrlLineRepairer.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/blocks/PdfLexoraLineText.h"

#include <QRegularExpression>

#include <algorithm>

namespace qzo {

namespace {

constexpr qsizetype MaxCandidateLength = 240;
constexpr double MergeScoreThreshold = 0.7;

// The patterns below list only capital letters and rely on the case-insensitive option set here to
// match lower case.
QRegularExpression CompileIgnoringCase(const char* pattern)
{
    QRegularExpression expression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption);
    expression.optimize();
    return expression;
}

const QRegularExpression& AddressExpression()
{
    // Compiled once, on first use. The anchors make the whole candidate fit, so an address with
    // stray characters around it does not match.
    static const QRegularExpression expression = CompileIgnoringCase(
        R"(^(?:https?://|www\.)[A-Z0-9][A-Z0-9._~:/?#\[\]@!$&'()*+,;=%-]*\.[A-Z]{2,}(?:[/#?][A-Z0-9._~:/?#\[\]@!$&'()*+,;=%-]*)?$)");
    return expression;
}

const QRegularExpression& EmailExpression()
{
    static const QRegularExpression expression = CompileIgnoringCase(R"(^[A-Z0-9._%+-]+@[A-Z0-9.-]+\.[A-Z]{2,}$)");
    return expression;
}

const QRegularExpression& DomainExpression()
{
    static const QRegularExpression expression = CompileIgnoringCase(
        R"(^[A-Z0-9](?:[A-Z0-9-]{0,61}[A-Z0-9])?(?:\.[A-Z0-9](?:[A-Z0-9-]{0,61}[A-Z0-9])?)+(?:[/#?][A-Z0-9._~:/?#\[\]@!$&'()*+,;=%-]*)?$)");
    return expression;
}

bool IsBlankLine(const PdfLexoraTextLinePtr& line)
{
    return !line || PdfLexoraTextStructureAnalyzer::IsBlank(line->Text());
}

} // namespace

PdfLexoraTextLineList PdfLexoraUrlLineRepairer::Repair(const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTextLineList repaired;
    repaired.reserve(lines.size());
    std::size_t index = 0;
    while (index < lines.size()) {
        PdfLexoraTextLinePtr current = lines[index++];
        if (IsBlankLine(current)) {
            // Blank lines are kept because the block mapper reads them as breaks between blocks.
            repaired.push_back(current);
            continue;
        }
        while (index < lines.size() && !IsBlankLine(lines[index])) {
            PdfLexoraTextLinePtr merged = TryMerge(*current, *lines[index]);
            if (!merged)
                break;
            // The merged line replaces the upper one, so its new last token is what the next line
            // is tested against.
            current = std::move(merged);
            ++index;
        }
        repaired.push_back(current);
    }
    return repaired;
}

PdfLexoraTextLinePtr PdfLexoraUrlLineRepairer::TryMerge(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower)
{
    const QString a = PdfLexoraLineText::TrimEnd(upper.Text());
    const QString b = PdfLexoraLineText::TrimStart(lower.Text());
    if (a.isEmpty() || b.isEmpty())
        return nullptr;

    const QString tail = PdfLexoraLineText::LastToken(a);
    const QString head = PdfLexoraLineText::FirstToken(b);
    // One side that looks like an address is enough to go on; the score of the joined candidate
    // decides.
    if (!LooksLikeUrlStart(tail) && !LooksLikeUrlContinuation(head))
        return nullptr;
    // A line that opens with a whole address begins it there: the word before stays a word.
    if (!LooksLikeUrlStart(tail) && StartsAddress(head))
        return nullptr;

    const QString candidate = TrimUrlBreak(tail, head) + head;
    if (ScoreMergeCandidate(tail, head, candidate) < MergeScoreThreshold || candidate.size() > MaxCandidateLength)
        return nullptr;

    QString text = a.left(a.size() - tail.size()) + candidate;
    const QString rest = PdfLexoraLineText::TrimStart(b.mid(head.size()));
    if (!rest.isEmpty())
        text += u' ' + rest;
    return MergeLines(upper, lower, text);
}

double PdfLexoraUrlLineRepairer::ScoreMergeCandidate(const QString& tail, const QString& head, const QString& candidate)
{
    double score = 0.0;
    if (AddressExpression().match(candidate).hasMatch() || EmailExpression().match(candidate).hasMatch())
        score = 0.78;
    else if (DomainExpression().match(candidate).hasMatch())
        score = 0.7;

    if (LooksLikeUrlStart(tail))
        score += 0.18;
    if (LooksLikeUrlContinuation(head))
        score += 0.12;
    if (tail.endsWith(u'-') || tail.endsWith(u'/') || tail.endsWith(u':'))
        score += 0.08;
    if (IsBareScheme(tail))
        score += 0.35;
    return score;
}

bool PdfLexoraUrlLineRepairer::LooksLikeUrlStart(const QString& token)
{
    if (PdfLexoraLineText::StartsWithIgnoringCase(token, "http://")
        || PdfLexoraLineText::StartsWithIgnoringCase(token, "https://") || IsBareScheme(token)
        || PdfLexoraLineText::StartsWithIgnoringCase(token, "www.") || token.contains(u'@'))
        return true;
    return LooksLikeDomainToken(token);
}

bool PdfLexoraUrlLineRepairer::LooksLikeUrlContinuation(const QString& token)
{
    return LooksLikeDomainToken(token) || PdfLexoraLineText::ContainsAnyOf(token, u"/?&=@");
}

bool PdfLexoraUrlLineRepairer::LooksLikeDomainToken(const QString& token)
{
    return PdfLexoraLineText::LooksLikeDomain(token, 24);
}

bool PdfLexoraUrlLineRepairer::IsBareScheme(const QString& token)
{
    // The cut forms are listed because a line may break inside the scheme itself, as in "https:"
    // before "//example.org".
    static const char* const schemes[] = {"http", "https", "http:", "https:", "http:/", "https:/", "http://", "https://"};
    return std::any_of(std::begin(schemes), std::end(schemes), [&token](const char* scheme) {
        return token.compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
    });
}

QString PdfLexoraUrlLineRepairer::TrimUrlBreak(const QString& tail, const QString& head)
{
    if (!tail.endsWith(u'-'))
        return tail;
    // A hyphen before a digit, or one in the path, query or fragment, belongs to the address:
    // browsers break addresses after their own hyphens and never add one there. Only a break in
    // the host name may be a hyphenation mark.
    if (!head.isEmpty() && PdfLexoraTextStructureAnalyzer::IsDecimalDigit(head.front()))
        return tail;
    // "exam-" before "ple.com" loses its hyphen and gives "example.com", while "example.com/my-"
    // before "page" keeps it.
    return BreaksAfterHost(tail) ? tail : tail.chopped(1);
}

bool PdfLexoraUrlLineRepairer::StartsAddress(const QString& token)
{
    return PdfLexoraLineText::StartsWithIgnoringCase(token, "http://")
           || PdfLexoraLineText::StartsWithIgnoringCase(token, "https://")
           || PdfLexoraLineText::StartsWithIgnoringCase(token, "www.");
}

bool PdfLexoraUrlLineRepairer::BreaksAfterHost(const QString& tail)
{
    qsizetype hostStart = tail.indexOf(QStringLiteral("//"));
    hostStart = hostStart < 0 ? 0 : hostStart + 2;
    for (qsizetype i = hostStart; i < tail.size(); ++i) {
        const QChar c = tail.at(i);
        if (c == u'/' || c == u'?' || c == u'#')
            return true;
    }
    return false;
}

PdfLexoraTextLinePtr PdfLexoraUrlLineRepairer::MergeLines(const PdfLexoraTextLine& upper,
                                                         const PdfLexoraTextLine& lower, const QString& text)
{
    // If either line lacks a position, no true box can be formed, so the result carries text
    // alone.
    if (!upper.HasPosition() || !lower.HasPosition())
        return PdfLexoraTextLine::FromText(text);
    // Top takes the larger and Bottom the smaller value, so the box spans both lines with y
    // growing upwards. Height is that of the taller line, not the sum, which keeps merged lines
    // from raising the median line height. The result is bold only if both lines are.
    return PdfLexoraTextLine::WithoutWords(text, std::min(upper.Left(), lower.Left()),
                                           std::max(upper.Top(), lower.Top()),
                                           std::min(upper.Bottom(), lower.Bottom()),
                                           std::max(upper.Height(), lower.Height()),
                                           std::max(upper.FontSize(), lower.FontSize()),
                                           upper.WordCount() + lower.WordCount(), upper.IsBold() && lower.IsBold());
}

} // namespace qzo
