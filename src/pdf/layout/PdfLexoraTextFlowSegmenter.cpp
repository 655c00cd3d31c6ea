#include "pdf/layout/PdfLexoraTextFlowSegmenter.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/extraction/PdfLexoraTextLineFactory.h"
#include "pdf/layout/PdfLexoraTableOwnedLines.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <algorithm>
#include <stdexcept>

namespace qzo {

PdfLexoraTextFlowSegmenter::PdfLexoraTextFlowSegmenter()
    : PdfLexoraTextFlowSegmenter(std::make_shared<const PdfLexoraTextFlowAnalyzer>())
{
}

PdfLexoraTextFlowSegmenter::PdfLexoraTextFlowSegmenter(
    std::shared_ptr<const PdfLexoraTextFlowAnalyzer> flowAnalyzerInstance)
    : m_flowAnalyzer(std::move(flowAnalyzerInstance))
{
    if (!m_flowAnalyzer)
        throw std::invalid_argument("flowAnalyzerInstance");
}

PdfLexoraTextFlowSegmentationResult PdfLexoraTextFlowSegmenter::Segment(const PdfLexoraTextLineList& lines,
                                                                        const PdfLexoraTableList& tables,
                                                                        double pageWidth) const
{
    const std::vector<double> cuts = m_flowAnalyzer->FindFlowCuts(lines, pageWidth);
    if (cuts.empty())
        return {lines, tables};

    const std::vector<bool> owned = PdfLexoraTableOwnedLines::BuildTableOwnedLineIndexSet(tables, lines.size());
    const double h = PdfLexoraTextLineMetrics::GetMedianLineHeight(lines);

    PdfLexoraTextFlowSegmentationResult result;
    std::vector<LineIndexRange> ranges;
    ranges.reserve(lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::size_t start = result.Lines.size();
        if (owned[index]) {
            result.Lines.push_back(lines[index]);
        } else {
            const PdfLexoraTextLineList pieces = SplitLine(lines[index], cuts, h);
            result.Lines.insert(result.Lines.end(), pieces.begin(), pieces.end());
        }
        ranges.push_back({start, std::max(start, result.Lines.size() - 1)});
    }

    result.Tables.reserve(tables.size());
    for (const PdfLexoraTablePtr& table : tables)
        result.Tables.push_back(MapTable(table, ranges));
    return result;
}

PdfLexoraTextLineList PdfLexoraTextFlowSegmenter::SplitLine(const PdfLexoraTextLinePtr& line,
                                                            const std::vector<double>& cuts, double medianLineHeight)
{
    if (!line || !line->HasPosition() || line->Words().size() < 2)
        return {line};

    std::vector<PdfLexoraWord> words;
    for (const PdfLexoraWord& word : line->Words()) {
        if (!PdfLexoraTextStructureAnalyzer::IsBlank(word.Text))
            words.push_back(word);
    }
    std::stable_sort(words.begin(), words.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
        const int byLeft = PdfLexoraNumerics::CompareDoubles(a.Left, b.Left);
        return byLeft != 0 ? byLeft < 0 : a.SourceIndex < b.SourceIndex;
    });
    if (words.size() < 2)
        return {line};

    const double tolerance = std::max(1.5, 0.3 * medianLineHeight);
    const double minGap = std::max(9.0, MinGapFactor * medianLineHeight);
    std::vector<std::vector<PdfLexoraWord>> groups{{words.front()}};
    for (std::size_t i = 1; i < words.size(); ++i) {
        const PdfLexoraWord& previous = words[i - 1];
        const PdfLexoraWord& word = words[i];
        const bool atCut = word.Left - previous.Right >= minGap
                           && std::any_of(cuts.begin(), cuts.end(), [&](double x) {
                                  return previous.Right - tolerance < x && x < word.Left + tolerance;
                              });
        if (atCut)
            groups.emplace_back();
        groups.back().push_back(word);
    }
    if (groups.size() == 1)
        return {line};

    PdfLexoraTextLineList pieces;
    pieces.reserve(groups.size());
    for (const std::vector<PdfLexoraWord>& group : groups)
        pieces.push_back(PdfLexoraTextLineFactory::Create(group));
    return pieces;
}

PdfLexoraTablePtr PdfLexoraTextFlowSegmenter::MapTable(const PdfLexoraTablePtr& table,
                                                       const std::vector<LineIndexRange>& ranges)
{
    if (!table || ranges.empty())
        return table;
    const auto last = static_cast<qint64>(ranges.size()) - 1;
    const qint64 first = std::clamp<qint64>(table->StartLineIndex(), 0, last);
    const qint64 end = std::min<qint64>(table->EndLineIndex(), last);
    const qint64 covered = std::max(first, end);
    return PdfLexoraTable::Create(table->Rows(), static_cast<qint32>(ranges[static_cast<std::size_t>(first)].Start),
                                  static_cast<qint32>(ranges[static_cast<std::size_t>(covered)].End),
                                  table->IsFramed());
}

} // namespace qzo
