/*
 * Gathers table candidates from four detectors, adds tables built under a header-like line, and
 * drops those that collide with a geometric table. The header comes from a scan down the page or
 * is the line above an existing candidate. Both ways collect body lines and end in
 * BuildHeaderAnchoredTable, which tests header and body, derives columns, fills one row per line,
 * folds companion columns and checks the row shape before spans are inferred. The rebuilds need
 * the other candidates first, so they are made last. The detector holds only its shared helpers
 * and changes nothing between calls.
 */
#include "pdf/tables/text/PdfLexoraTextNetworkTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraGeometricTableDetector.h"
#include "pdf/tables/text/PdfLexoraTextTableSupport.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;
using texttable::MeasureTokens;
using texttable::Required;
using texttable::TokenShares;
using wordgrid::CeilCount;
using wordgrid::FloorCount;

// Most body lines that the page scan puts under one header.
constexpr std::size_t StandaloneBodyLimit = 36;
// How many lines below the end of a geometric table a candidate may reach and still be kept beside
// it.
constexpr qint32 RowsShortOfTheEnd = 2;
// Counts the lines the body already has, so a candidate with 30 or more lines is rebuilt without
// being extended.
constexpr std::size_t ExtensionBodyLimit = 30;
// A header-anchored table with fewer or more columns than these two bounds is given up.
constexpr std::size_t MinimumColumns = 4;
constexpr std::size_t MaximumColumns = 18;

std::size_t WordCount(const PdfLexoraTextLine& line)
{
    return line.Words().size();
}

bool HasWords(const PdfLexoraTextLinePtr& line)
{
    return line && line->HasPosition() && !line->Words().empty();
}

// Vertical positions grow upwards, so the space is the upper line's bottom minus the lower line's
// top; lines that overlap or come in the wrong order give 0.
double Gap(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower)
{
    return std::max(0.0, upper.Bottom() - lower.Top());
}

// The horizontal reach of the words of some lines.
struct Extent
{
    // The reversed infinities make the extent empty until the first word sets both sides.
    double Left = std::numeric_limits<double>::infinity();
    double Right = -std::numeric_limits<double>::infinity();

    void Add(const PdfLexoraTextLine& line)
    {
        for (const PdfLexoraWord& word : line.Words()) {
            Left = std::min(Left, word.Left);
            Right = std::max(Right, word.Right);
        }
    }
    bool IsEmpty() const { return !(Left <= Right); }
    // The shared width over the narrower width (at least 1); 0 when either has no words.
    double OverlapRatio(const Extent& other) const
    {
        if (IsEmpty() || other.IsEmpty())
            return 0.0;
        // An extent of 0 to 100 against 60 to 110 shares 40 and the narrower is 50 wide, which
        // gives 0.8. Dividing by the narrower lets a short line inside a wide one score 1, and the
        // floor of 1 avoids a division by zero width.
        const double overlap = std::max(0.0, std::min(Right, other.Right) - std::max(Left, other.Left));
        return overlap / std::max(1.0, std::min(Right - Left, other.Right - other.Left));
    }
};

qint32 Length(const PdfLexoraTable& table)
{
    return table.EndLineIndex() - table.StartLineIndex() + 1;
}

} // namespace

PdfLexoraTextNetworkTableDetector::PdfLexoraTextNetworkTableDetector()
    : PdfLexoraTextNetworkTableDetector(std::make_shared<const PdfLexoraTextTableLayoutScorer>(),
                                        std::make_shared<const PdfLexoraTableSpanInferer>(),
                                        std::make_shared<const PdfLexoraCoordinateTableDetector>(),
                                        std::make_shared<const PdfLexoraWordGridTableDetector>(),
                                        std::make_shared<const PdfLexoraRectangularWordTableDetector>())
{
}

// Members are initialised in the order of their declaration, which matches the parameters and so
// fixes which bad argument is reported first.
PdfLexoraTextNetworkTableDetector::PdfLexoraTextNetworkTableDetector(
    std::shared_ptr<const PdfLexoraTextTableLayoutScorer> layoutScorerInstance,
    std::shared_ptr<const PdfLexoraTableSpanInferer> spanInfererInstance,
    std::shared_ptr<const PdfLexoraCoordinateTableDetector> coordinateTableDetectorInstance,
    std::shared_ptr<const PdfLexoraWordGridTableDetector> wordGridTableDetectorInstance,
    std::shared_ptr<const PdfLexoraRectangularWordTableDetector> rectangularWordTableDetectorInstance)
    : m_layoutScorer(Required(std::move(layoutScorerInstance), "layoutScorerInstance"))
    , m_spanInferer(Required(std::move(spanInfererInstance), "spanInfererInstance"))
    , m_coordinateDetector(Required(std::move(coordinateTableDetectorInstance), "coordinateTableDetectorInstance"))
    , m_wordGridDetector(Required(std::move(wordGridTableDetectorInstance), "wordGridTableDetectorInstance"))
    , m_rectangularDetector(
          Required(std::move(rectangularWordTableDetectorInstance), "rectangularWordTableDetectorInstance"))
{
}

PdfLexoraTableList PdfLexoraTextNetworkTableDetector::DetectTables(const PdfLexoraTextLineList& lines) const
{
    // Kept as a list of its own because it is the yardstick for the collision test below.
    const PdfLexoraTableList geometric = PdfLexoraGeometricTableDetector().DetectTables(lines);
    PdfLexoraTableList candidates = geometric;
    auto append = [&candidates](const PdfLexoraTableList& tables) {
        candidates.insert(candidates.end(), tables.begin(), tables.end());
    };
    append(m_wordGridDetector->DetectTables(lines));
    append(m_rectangularDetector->DetectTables(lines));
    append(m_coordinateDetector->DetectTables(lines));
    append(CreateStandaloneHeaderAnchoredTables(lines));
    // The rebuilds are complete before append grows the list, so the candidates are not changed
    // while they are being read, and rebuilds are not rebuilt again.
    append(CreateHeaderAnchoredRebuilds(lines, candidates));

    // Compares by identity, so that a geometric table is not dropped for overlapping itself or
    // another geometric table. The plain pointers stay valid because the geometric list holds the
    // tables.
    const std::set<const PdfLexoraTable*> geometricTables = [&] {
        std::set<const PdfLexoraTable*> tables;
        for (const PdfLexoraTablePtr& table : geometric)
            tables.insert(table.get());
        return tables;
    }();
    PdfLexoraTableList kept;
    for (const PdfLexoraTablePtr& candidate : candidates) {
        // A candidate that holds a geometric table and reaches a row or two further down is kept
        // beside it: the geometric window may have stopped short of the table's end. The overlap of the
        // two is resolved by the table detector.
        const bool collides = !geometricTables.contains(candidate.get())
            && std::any_of(geometric.begin(), geometric.end(), [&](const PdfLexoraTablePtr& table) {
                   const bool extends = candidate->StartLineIndex() <= table->StartLineIndex()
                       && candidate->EndLineIndex() > table->EndLineIndex()
                       && candidate->EndLineIndex() <= table->EndLineIndex() + RowsShortOfTheEnd;
                   return Overlaps(*table, *candidate) && !extends;
               });
        if (!collides)
            kept.push_back(candidate);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const PdfLexoraTablePtr& a, const PdfLexoraTablePtr& b) {
        if (a->StartLineIndex() != b->StartLineIndex())
            return a->StartLineIndex() < b->StartLineIndex();
        return Length(*a) > Length(*b);
    });
    return kept;
}

bool PdfLexoraTextNetworkTableDetector::Overlaps(const PdfLexoraTable& first, const PdfLexoraTable& second)
{
    // Worked out in 64 bits so that the difference of two line indexes cannot overflow; a result
    // of 0 or less means that the ranges are apart.
    const qint64 shared = qint64(std::min(first.EndLineIndex(), second.EndLineIndex()))
        - qint64(std::max(first.StartLineIndex(), second.StartLineIndex())) + 1;
    if (shared <= 0)
        return false;
    const double shorter = double(std::min(Length(first), Length(second)));
    // Ranges of 10 and 6 lines must share ceil(2.1) = 3 lines. The floor of 2 means that a
    // one-line range never overlaps anything.
    return shared >= std::max(2, CeilCount(0.35 * shorter));
}

PdfLexoraTableList PdfLexoraTextNetworkTableDetector::CreateStandaloneHeaderAnchoredTables(
    const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTableList tables;
    const int count = int(lines.size());
    int index = 0;
    // A header needs at least three lines below it, so the last three lines are not tried. The
    // signed count keeps the bound negative on a very short page.
    while (index < count - 3) {
        const PdfLexoraTextLinePtr& header = lines[index];
        if (!header || !CanUseAsPossibleHeaderLine(*header)) {
            ++index;
            continue;
        }
        PdfLexoraTextLineList body;
        int end = index;
        for (int next = index + 1; next < count && body.size() < StandaloneBodyLimit; ++next) {
            const PdfLexoraTextLinePtr& line = lines[next];
            // Wordless lines between the header and the first body line are skipped, but once the
            // body has begun such a line ends it.
            if (!HasWords(line)) {
                if (!body.empty())
                    break;
                continue;
            }
            // The first body line can only be compared with the header; later ones are compared
            // with the body gathered so far.
            const bool fits =
                body.empty() ? CanStartHeaderAnchoredBodyLine(*header, *line) : CanAppendHeaderAnchoredBodyLine(*line, body);
            if (!fits)
                break;
            body.push_back(line);
            // The end moves only with an accepted line, so the range does not take in the line
            // that stopped the scan.
            end = next;
        }
        // An empty or short body also comes here and is turned down by the header test, which
        // wants three lines.
        PdfLexoraTablePtr table = BuildHeaderAnchoredTable(header, body, index, end);
        if (!table) {
            // Moves on by one line only, because a line tried as body here may itself be the real
            // header.
            ++index;
            continue;
        }
        tables.push_back(std::move(table));
        // Continues below the finished table, so tables from this scan never share a line.
        index = end + 1;
    }
    return tables;
}

PdfLexoraTableList PdfLexoraTextNetworkTableDetector::CreateHeaderAnchoredRebuilds(
    const PdfLexoraTextLineList& lines, const PdfLexoraTableList& candidates) const
{
    PdfLexoraTableList tables;
    const int count = int(lines.size());
    for (const PdfLexoraTablePtr& candidate : candidates) {
        const int start = candidate->StartLineIndex();
        const int end = candidate->EndLineIndex();
        if (start <= 0 || end < start || start > count || end >= count || !lines[start - 1])
            continue;
        PdfLexoraTextLineList body;
        // Lines without words are left out of the body but remain inside the table's line range.
        for (int index = start; index <= end; ++index) {
            if (HasWords(lines[index]))
                body.push_back(lines[index]);
        }
        // Adds to the body in place and returns the index of the last line taken, or the
        // candidate's own end when none fits.
        const int newEnd = ExtendHeaderAnchoredBodyLines(lines, end + 1, body, end);
        // The range starts one line higher than the candidate's, because the header becomes part
        // of the table.
        if (PdfLexoraTablePtr table = BuildHeaderAnchoredTable(lines[start - 1], body, start - 1, newEnd))
            tables.push_back(std::move(table));
    }
    return tables;
}

// Returns null as soon as a test fails. The header and the body lines are dereferenced unchecked,
// so callers must pass non-null pointers.
PdfLexoraTablePtr PdfLexoraTextNetworkTableDetector::BuildHeaderAnchoredTable(const PdfLexoraTextLinePtr& header,
                                                                              const PdfLexoraTextLineList& body,
                                                                              qint32 startLineIndex,
                                                                              qint32 endLineIndex) const
{
    if (!CanUseAsLeadingTableHeader(*header, body))
        return nullptr;
    const PdfLexoraTableColumnList columns = DetectHeaderAnchoredColumns(*header, body);
    // Column detection returns an empty list when it finds too few anchors, which is turned down
    // here as well.
    if (columns.size() < MinimumColumns || columns.size() > MaximumColumns)
        return nullptr;
    // The header is the first row and the only one flagged, and each body line becomes a row of
    // its own. Later steps rely on that flag to tell headings from body texts.
    RowList rows{CreateAssignedRow({header}, columns, true)};
    for (const PdfLexoraTextLinePtr& line : body)
        rows.push_back(CreateAssignedRow({line}, columns, false));
    // Value fragments are folded first, so the second merge sees the columns already renumbered.
    // The shape test comes after both because its threshold depends on the final width.
    rows = MergeStructuralCompanionColumns(MergeHeaderAnchoredValueFragments(rows));
    if (!HasHeaderAnchoredBodyShape(rows))
        return nullptr;
    return PdfLexoraTable::Create(m_spanInferer->ApplySpans(rows, PdfLexoraTableSpanInferenceMode::HeaderOnly),
                                  startLineIndex, endLineIndex);
}

int PdfLexoraTextNetworkTableDetector::ExtendHeaderAnchoredBodyLines(const PdfLexoraTextLineList& lines, int start,
                                                                     PdfLexoraTextLineList& body, int end)
{
    const int count = int(lines.size());
    // Without a body there is nothing to compare a following line with.
    if (body.empty() || start >= count)
        return end;
    for (int index = std::max(0, start); index < count && body.size() < ExtensionBodyLimit; ++index) {
        // The body grows as lines are added, so its height, reach and word medians shift with each
        // line. The first line that does not fit ends the extension, wordless ones included.
        if (!lines[index] || !CanAppendHeaderAnchoredBodyLine(*lines[index], body))
            break;
        body.push_back(lines[index]);
        end = index;
    }
    return end;
}

// A header is wordy but poor in values: of 8 words 2 may look like values (0.25), but not 3
// (0.375).
bool PdfLexoraTextNetworkTableDetector::CanUseAsPossibleHeaderLine(const PdfLexoraTextLine& line)
{
    return line.HasPosition() && WordCount(line) >= 4 && !Analyzer::HasSentencePunctuation(line.Text())
        && CalculateLineStructuralRatio(line) <= 0.35;
}

bool PdfLexoraTextNetworkTableDetector::CanStartHeaderAnchoredBodyLine(const PdfLexoraTextLine& header,
                                                                       const PdfLexoraTextLine& line)
{
    if (!line.HasPosition() || WordCount(line) < 4 || IsProseLikeLine(line))
        return false;
    const double height = std::max(1.0, PdfLexoraTableStatistics::Median(std::vector<double>{header.Height(), line.Height()}, 10.0));
    // The fixed 96 applies up to a height of 12, above which the allowed gap grows with the text.
    if (Gap(header, line) > std::max(96.0, 8.0 * height))
        return false;
    const int values = CountStructuralValueWords(line);
    // A line with sentence punctuation has to show one more value before it counts as data.
    if (values < (Analyzer::HasSentencePunctuation(line.Text()) ? 3 : 2))
        return false;
    return CalculateHorizontalOverlapRatio(header, line) >= 0.38;
}

bool PdfLexoraTextNetworkTableDetector::CanAppendHeaderAnchoredBodyLine(const PdfLexoraTextLine& line,
                                                                        const PdfLexoraTextLineList& body)
{
    if (body.empty() || !line.HasPosition() || WordCount(line) < 4 || IsProseLikeLine(line))
        return false;
    // Body lines must follow more closely than the first one follows the header; the fixed 82
    // applies up to a median height of about 11.4.
    if (Gap(*body.back(), line) > std::max(82.0, 7.2 * wordgrid::MedianLineHeight(body)))
        return false;
    // Measured against the joint reach of the whole body, so one short last line does not narrow
    // what may follow.
    const double overlap = CalculateRegionHorizontalOverlapRatio(body, line);
    const int values = CountStructuralValueWords(line);
    if (values <= 1 || overlap < 0.48 || (Analyzer::HasSentencePunctuation(line.Text()) && values <= 2))
        return false;
    return HasSimilarDenseLineShape(line, body);
}

// Sets lower bounds only: with body medians of 10 words and 6 values a line needs at least 4.5 and
// 2.7, so 5 words and 3 values. A denser line passes.
bool PdfLexoraTextNetworkTableDetector::HasSimilarDenseLineShape(const PdfLexoraTextLine& line,
                                                                 const PdfLexoraTextLineList& body)
{
    std::vector<double> wordCounts;
    std::vector<double> valueCounts;
    for (const PdfLexoraTextLinePtr& reference : body) {
        // Short lines, which the body of a rebuild may contain, would drag the medians down; a
        // body made only of them gives no measure and the line is refused.
        if (WordCount(*reference) < 4)
            continue;
        wordCounts.push_back(double(WordCount(*reference)));
        valueCounts.push_back(double(CountStructuralValueWords(*reference)));
    }
    if (wordCounts.empty())
        return false;
    const double words = double(WordCount(line));
    const double values = double(CountStructuralValueWords(line));
    return words >= std::max(4.0, 0.45 * PdfLexoraTableStatistics::Median(wordCounts, words))
        && values >= std::max(2.0, 0.45 * PdfLexoraTableStatistics::Median(valueCounts, values));
}

// Repeats the tests of CanUseAsPossibleHeaderLine because a rebuild passes in whatever line stands
// above its candidate.
bool PdfLexoraTextNetworkTableDetector::CanUseAsLeadingTableHeader(const PdfLexoraTextLine& header,
                                                                   const PdfLexoraTextLineList& body)
{
    if (!header.HasPosition() || WordCount(header) < 4 || body.size() < 3
        || Analyzer::HasSentencePunctuation(header.Text()) || CalculateLineStructuralRatio(header) > 0.35)
        return false;
    PdfLexoraTextLineList dense;
    for (const PdfLexoraTextLinePtr& line : body) {
        if (line->HasPosition() && WordCount(*line) > 3)
            dense.push_back(line);
    }
    const double denseCount = double(dense.size());
    // Of 9 body lines ceil(6.3) = 7 must have four or more words; a body of three lines needs all
    // of them.
    if (int(dense.size()) < std::max(3, CeilCount(0.7 * double(body.size()))))
        return false;
    // Gap and overlap are measured to the first dense line, so a short line directly below the
    // header does not decide them.
    const PdfLexoraTextLine& first = *dense.front();
    std::vector<double> heights;
    for (const PdfLexoraTextLinePtr& line : dense)
        heights.push_back(line->Height());
    heights.push_back(header.Height());
    if (Gap(header, first) > std::max(96.0, 8.0 * PdfLexoraTableStatistics::Median(heights, 10.0)))
        return false;
    if (CalculateHorizontalOverlapRatio(header, first) < 0.38)
        return false;
    const auto valued = std::count_if(dense.begin(), dense.end(), [](const PdfLexoraTextLinePtr& line) {
        return CountStructuralValueWords(*line) > 1;
    });
    // Of 12 dense lines ceil(8.16) = 9 need two or more value words.
    if (valued < std::max(3, CeilCount(0.68 * denseCount)))
        return false;
    const auto prose = std::count_if(dense.begin(), dense.end(),
                                     [](const PdfLexoraTextLinePtr& line) { return IsProseLikeLine(*line); });
    // One prose-like line is tolerated up to 16 dense lines, and a second from 17 on (0.12 x 17 =
    // 2.04).
    if (prose > std::max(1, FloorCount(0.12 * denseCount)))
        return false;
    return HasRepeatedHorizontalAnchors(dense);
}

bool PdfLexoraTextNetworkTableDetector::IsProseLikeRow(const PdfLexoraTableRow& row)
{
    // A row without a punctuation mark in any cell is settled here, before its texts are joined
    // and split into tokens.
    if (std::none_of(row.Cells().begin(), row.Cells().end(), [](const PdfLexoraTableCell& cell) {
            return Analyzer::HasSentencePunctuationMark(cell.Text());
        }))
        return false;
    // A sentence may be spread over several cells, so the row is judged as one text.
    QStringList texts;
    for (const PdfLexoraTableCell& cell : row.Cells())
        texts.push_back(cell.Text());
    const QString text = Analyzer::TrimWhiteSpace(texts.join(QLatin1Char(' ')));
    if (!Analyzer::HasSentencePunctuation(text))
        return false;
    const TokenShares shares = MeasureTokens(Analyzer::Tokenize(text));
    // A row qualifies from 7 tokens, while a line in IsProseLikeLine needs 8. Both shares must
    // agree, so a long row with many values is not taken for prose.
    return shares.Count > 6 && shares.Prose >= 0.58 && shares.Value < 0.38;
}

bool PdfLexoraTextNetworkTableDetector::IsProseLikeLine(const PdfLexoraTextLine& line)
{
    if (!Analyzer::HasSentencePunctuation(line.Text()))
        return false;
    const TokenShares shares = MeasureTokens(Analyzer::Tokenize(line.Text()));
    return shares.Count > 7 && shares.Prose >= 0.58 && shares.Value < 0.35;
}

int PdfLexoraTextNetworkTableDetector::CountOccupiedCells(const PdfLexoraTableRow& row)
{
    return int(std::count_if(row.Cells().begin(), row.Cells().end(), [](const PdfLexoraTableCell& cell) {
        // A covered cell does not count even if it holds text.
        return !cell.IsCovered() && !Analyzer::IsBlank(cell.Text());
    }));
}

// Judges each word whole, whereas the row tests split cell texts into tokens, so the two counts
// can differ for the same line.
int PdfLexoraTextNetworkTableDetector::CountStructuralValueWords(const PdfLexoraTextLine& line)
{
    return int(std::count_if(line.Words().begin(), line.Words().end(),
                             [](const PdfLexoraWord& word) { return Analyzer::IsValueLikeToken(word.Text); }));
}

double PdfLexoraTextNetworkTableDetector::CalculateLineStructuralRatio(const PdfLexoraTextLine& line)
{
    // Avoids dividing by zero; a line without words passes the ratio limits and has to be caught
    // by the word count.
    if (line.Words().empty())
        return 0.0;
    return double(CountStructuralValueWords(line)) / double(line.Words().size());
}

double PdfLexoraTextNetworkTableDetector::CalculateHorizontalOverlapRatio(const PdfLexoraTextLine& header,
                                                                          const PdfLexoraTextLine& line)
{
    Extent headerExtent;
    headerExtent.Add(header);
    Extent lineExtent;
    lineExtent.Add(line);
    return headerExtent.OverlapRatio(lineExtent);
}

double PdfLexoraTextNetworkTableDetector::CalculateRegionHorizontalOverlapRatio(const PdfLexoraTextLineList& lines,
                                                                                const PdfLexoraTextLine& line)
{
    // The region runs from the leftmost to the rightmost word of all its lines, including any
    // empty space between them.
    Extent region;
    for (const PdfLexoraTextLinePtr& regionLine : lines)
        region.Add(*regionLine);
    Extent lineExtent;
    lineExtent.Add(line);
    return region.OverlapRatio(lineExtent);
}

} // namespace qzo
