/*
 * Leaves out the lines near the top and bottom edges of pages that recur across the document or
 * read as page numbers. Suppress works in two passes: the first counts on how many pages each
 * candidate text stands, the second tests every line against the resulting set. Both passes use
 * the same band test and the same normalisation, so a text counted in the first is recognised in
 * the second.
 */
#include "pdf/extraction/PdfLexoraPageArtifactSuppressor.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace qzo {
namespace {

// The bands are fractions of the page height, with y growing upwards: on a page 800 high, a line
// is in the header band when its top is at 704 or above, and in the footer band when its bottom is
// at 96 or below.
constexpr double kHeaderBand = 0.88;
constexpr double kFooterBand = 0.12;
constexpr qsizetype kMaxArtifactLength = 140;

const QRegularExpression& PageNumberPattern()
{
    // Built on the first call and shared by later ones. It accepts "7", "Page 7", "7/12" and "page
    // 7 of 12", but not a number of five digits or one with other words beside it.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:page\\s*)?\\d{1,4}(?:\\s*(?:/|of)\\s*\\d{1,4})?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

bool PdfLexoraPageArtifactSuppressor::IsPageNumber(const QString& normalizedText)
{
    return PageNumberPattern().match(normalizedText).hasMatch();
}

QString PdfLexoraPageArtifactSuppressor::NormalizeText(const QString& text)
{
    return text.simplified().toLower();
}

bool PdfLexoraPageArtifactSuppressor::IsHeaderFooterCandidate(const PdfLexoraTextLine& line, double pageHeight)
{
    // The negated comparison also turns away a NaN height, which a test for pageHeight <= 0 would
    // let through.
    if (!line.HasPosition() || line.Text().trimmed().isEmpty() || !(pageHeight > 0)) {
        return false;
    }
    const bool inHeader = line.Top() >= kHeaderBand * pageHeight;
    const bool inFooter = line.Bottom() <= kFooterBand * pageHeight;
    return (inHeader || inFooter) && line.Text().trimmed().size() <= kMaxArtifactLength;
}

QStringList PdfLexoraPageArtifactSuppressor::CollectRepeatCandidates(const PdfLexoraTextLineList& lines,
                                                                  double pageHeight)
{
    QStringList candidates;
    QSet<QString> seen;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!IsHeaderFooterCandidate(*line, pageHeight)) {
            continue;
        }
        const QString text = NormalizeText(line->Text());
        // Page numbers need no place in the set, since ShouldSuppress recognises them by their
        // pattern.
        if (text.isEmpty() || IsPageNumber(text) || seen.contains(text)) {
            continue;
        }
        seen.insert(text);
        candidates.push_back(text);
    }
    return candidates;
}

PdfLexoraPageArtifactSuppressor::TextSet PdfLexoraPageArtifactSuppressor::BuildRepeatedArtifactTextSet(
    const std::vector<PdfLexoraTextLineList>& linesPerPage, const std::vector<double>& pageHeights)
{
    std::vector<QStringList> candidatesPerPage(linesPerPage.size());
    for (size_t page = 0; page < linesPerPage.size() && page < pageHeights.size(); ++page) {
        candidatesPerPage[page] = CollectRepeatCandidates(linesPerPage[page], pageHeights[page]);
    }
    return BuildRepeatedArtifactTextSet(candidatesPerPage);
}

PdfLexoraPageArtifactSuppressor::TextSet
PdfLexoraPageArtifactSuppressor::BuildRepeatedArtifactTextSet(const std::vector<QStringList>& candidatesPerPage)
{
    // Each page lists a text at most once, so counting lists counts distinct pages.
    QHash<QString, qsizetype> pagesByText;
    for (const QStringList& candidates : candidatesPerPage) {
        for (const QString& text : candidates) {
            ++pagesByText[text];
        }
    }
    // A text must stand on 45 percent of the pages, rounded up, and on two at least: 3 pages give
    // 2, 10 pages give 5. Pages without candidates count towards the total too.
    const qsizetype minimum =
        std::max<qsizetype>(2, qsizetype(std::ceil(0.45 * double(candidatesPerPage.size()))));
    TextSet repeated;
    for (auto it = pagesByText.cbegin(); it != pagesByText.cend(); ++it) {
        if (it.value() >= minimum) {
            repeated.insert(it.key());
        }
    }
    return repeated;
}

bool PdfLexoraPageArtifactSuppressor::ShouldSuppress(const PdfLexoraTextLine& line, double pageHeight,
                                                     const TextSet& repeated)
{
    if (!IsHeaderFooterCandidate(line, pageHeight)) {
        return false;
    }
    const QString text = NormalizeText(line.Text());
    return IsPageNumber(text) || repeated.contains(text);
}

std::vector<PdfLexoraTextLineList> PdfLexoraPageArtifactSuppressor::Suppress(
    const std::vector<PdfLexoraTextLineList>& linesPerPage, const std::vector<double>& pageHeights) const
{
    // On a single page nothing can recur, and lists of different lengths cannot be paired page by
    // page. The lines then come back unchanged, page numbers included.
    if (linesPerPage.size() <= 1 || linesPerPage.size() != pageHeights.size()) {
        return linesPerPage;
    }
    const TextSet repeated = BuildRepeatedArtifactTextSet(linesPerPage, pageHeights);
    std::vector<PdfLexoraTextLineList> result;
    result.reserve(linesPerPage.size());
    for (size_t page = 0; page < linesPerPage.size(); ++page) {
        PdfLexoraTextLineList kept;
        kept.reserve(linesPerPage[page].size());
        for (const PdfLexoraTextLinePtr& line : linesPerPage[page]) {
            if (!ShouldSuppress(*line, pageHeights[page], repeated)) {
                kept.push_back(line);
            }
        }
        result.push_back(std::move(kept));
    }
    return result;
}

} // namespace qzo
