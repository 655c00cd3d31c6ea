#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace qzo {

// Removes running heads, running feet and page numbers: lines in a band at the top or the
// bottom of a page that read as a page number or recur there on enough pages.
class PdfLexoraPageArtifactSuppressor
{
public:
    // Normalised texts; the set holds them lower-cased, so membership ignores letter case.
    using TextSet = QSet<QString>;

    // One new list per page, in page order; the line objects themselves are shared, not copied.
    std::vector<PdfLexoraTextLineList> Suppress(const std::vector<PdfLexoraTextLineList>& linesPerPage,
                                                const std::vector<double>& pageHeights) const;

    static TextSet BuildRepeatedArtifactTextSet(const std::vector<PdfLexoraTextLineList>& linesPerPage,
                                                const std::vector<double>& pageHeights);
    // What the repeated set needs of a page: the normalised texts of its candidate lines that are
    // not page numbers, each once. A document's pages can be read one at a time and only these
    // kept until the set is built from them (one list per page, in page order).
    static QStringList CollectRepeatCandidates(const PdfLexoraTextLineList& lines, double pageHeight);
    static TextSet BuildRepeatedArtifactTextSet(const std::vector<QStringList>& candidatesPerPage);
    static bool ShouldSuppress(const PdfLexoraTextLine& line, double pageHeight, const TextSet& repeated);
    static bool IsHeaderFooterCandidate(const PdfLexoraTextLine& line, double pageHeight);
    static QString NormalizeText(const QString& text);
    static bool IsPageNumber(const QString& normalizedText);
};

} // namespace qzo
