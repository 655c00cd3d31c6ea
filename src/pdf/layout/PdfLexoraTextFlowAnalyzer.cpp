/*
 * Looks for x positions where lines of text split into separate flows running side by side.
 * FindFlowCuts gathers the wide gaps between neighbouring words, groups them by where the text
 * after the gap starts, and keeps a group's median as a cut only if it passes tests of support,
 * height, width, crossing lines and wording. LooksLikeIndependentFlows runs the same search over
 * the lines of one table, to tell whether they read as parallel text. The wording tests compare
 * the words on both sides of the gaps and check whether sentences run on from line to line.
 */
#include "pdf/layout/PdfLexoraTextFlowAnalyzer.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

// A line with a single word has no gap between words and so can say nothing about a gutter.
bool HasUsableWords(const PdfLexoraTextLinePtr& line)
{
    return line && line->HasPosition() && line->Words().size() > 1;
}

// Neighbours in the result are neighbours on the line, which the gap measurement relies on. A
// blank word left in would cut one wide gap into two narrow ones.
std::vector<PdfLexoraWord> NonBlankWordsByLeft(const PdfLexoraTextLine& line)
{
    std::vector<PdfLexoraWord> words;
    words.reserve(line.Words().size());
    for (const PdfLexoraWord& word : line.Words()) {
        if (!Analyzer::IsBlank(word.Text))
            words.push_back(word);
    }
    std::stable_sort(words.begin(), words.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
        return PdfLexoraNumerics::IsLess(a.Left, b.Left);
    });
    return words;
}

QString JoinWordTexts(const std::vector<PdfLexoraWord>& words)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(words.size()));
    for (const PdfLexoraWord& word : words)
        texts.append(word.Text);
    return texts.join(u' ');
}

} // namespace

// The median of the gaps' right edges, so that one stray line hardly moves the cut: edges of 300,
// 301 and 340 give 301.
double PdfLexoraTextFlowAnalyzer::GapCluster::Anchor() const
{
    std::vector<double> gapRights;
    gapRights.reserve(Observations.size());
    for (const GapObservation& observation : Observations)
        gapRights.push_back(observation.GapRight);
    return PdfLexoraTableStatistics::Median(gapRights, 0.0);
}

// Counts distinct lines, not gaps: two gaps of one line that fall into the same cluster support it
// once.
qsizetype PdfLexoraTextFlowAnalyzer::GapCluster::LineSupportCount() const
{
    std::set<qsizetype> lineIndexes;
    for (const GapObservation& observation : Observations)
        lineIndexes.insert(observation.LineIndex);
    return static_cast<qsizetype>(lineIndexes.size());
}

double PdfLexoraTextFlowAnalyzer::GapCluster::AverageGap() const
{
    if (Observations.empty())
        return 0.0;
    double sum = 0.0;
    for (const GapObservation& observation : Observations)
        sum += observation.GapRight - observation.GapLeft;
    return sum / static_cast<double>(Observations.size());
}

// The height between the lowest and the highest line centre in the cluster; gaps that all come
// from one line give 0.
double PdfLexoraTextFlowAnalyzer::GapCluster::VerticalSpan() const
{
    if (Observations.empty())
        return 0.0;
    const auto [lowest, highest] = std::minmax_element(
        Observations.begin(), Observations.end(),
        [](const GapObservation& a, const GapObservation& b) { return PdfLexoraNumerics::IsLess(a.CenterY, b.CenterY); });
    return highest->CenterY - lowest->CenterY;
}

// Returns the cuts in ascending order, or an empty list when fewer than 3 lines are usable or no
// cluster passes. The width only sets the edge margin in BuildGapObservations; the text's edges
// are measured here from the words.
std::vector<double> PdfLexoraTextFlowAnalyzer::FindFlowCuts(const PdfLexoraTextLineList& lines, double width) const
{
    std::vector<IndexedLine> kept;
    PdfLexoraTextLineList keptLines;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (HasUsableWords(lines[index])) {
            // The index refers to the list passed in, so it stays unique per line even though
            // unusable lines are skipped.
            kept.push_back({lines[index], static_cast<qsizetype>(index)});
            keptLines.push_back(lines[index]);
        }
    }
    if (kept.size() < 3)
        return {};

    const double h = PdfLexoraTextLineMetrics::GetMedianLineHeight(keptLines);
    const double minGap = std::max(12.0, MinGapFactor * h);

    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (const IndexedLine& indexed : kept) {
        for (const PdfLexoraWord& word : indexed.Line->Words()) {
            left = std::min(left, word.Left);
            right = std::max(right, word.Right);
        }
    }
    // A zero, negative, infinite or NaN width is replaced by the measured extent of the words, at
    // least 1.
    if (!(width > 0.0) || !std::isfinite(width))
        width = std::max(1.0, right - left);

    const std::vector<GapObservation> observations = BuildGapObservations(kept, minGap, left, right, width);
    if (observations.empty())
        return {};

    const auto keptCount = static_cast<double>(kept.size());
    // Three lines are the minimum and 5% of the usable lines, rounded up, applies beyond that: 40
    // lines need 3, 90 lines need 5.
    const auto minSupport = static_cast<qsizetype>(std::max(3.0, std::ceil(0.05 * keptCount)));

    std::vector<GapCluster> clusters = BuildClusters(observations, std::max(6.0, 0.85 * h));
    // The best supported cluster comes first, and the smaller anchor on a tie. The order matters
    // because an accepted cut blocks later ones close to it.
    std::stable_sort(clusters.begin(), clusters.end(), [](const GapCluster& a, const GapCluster& b) {
        const qsizetype supportA = a.LineSupportCount();
        const qsizetype supportB = b.LineSupportCount();
        if (supportA != supportB)
            return supportA > supportB;
        return PdfLexoraNumerics::IsLess(a.Anchor(), b.Anchor());
    });

    const double minCutDistance = std::max(22.0, 2.4 * h);
    std::vector<double> cuts;
    for (const GapCluster& cluster : clusters) {
        const qsizetype support = cluster.LineSupportCount();
        if (support < minSupport)
            continue;
        // Gaps must recur over more than about two line heights. The negated comparison also turns
        // away a NaN, here and in the next test.
        if (!(cluster.VerticalSpan() >= 2.2 * h))
            continue;
        if (!(cluster.AverageGap() >= minGap))
            continue;
        const double anchor = cluster.Anchor();
        // Counts the lines whose extent reaches past the anchor on both sides, whether or not they
        // leave a gap there.
        const auto crossing = std::count_if(kept.begin(), kept.end(), [&](const IndexedLine& indexed) {
            return CrossesCut(*indexed.Line, anchor, minGap);
        });
        // Text that runs unbroken across the anchor speaks against a gutter: 10 supporting lines
        // among 40 crossing ones give 0.25 and fail. The zero test also guards the division.
        if (crossing == 0 || static_cast<double>(support) / static_cast<double>(crossing) < 0.3)
            continue;
        if (!LooksLikeParallelTextFlow(cluster.Observations))
            continue;
        // At a line height of 10, cuts closer than 24 units count as the same gutter, and the one
        // accepted first stays.
        const bool nearAcceptedCut = std::any_of(cuts.begin(), cuts.end(), [&](double cut) {
            return std::abs(cut - anchor) < minCutDistance;
        });
        if (nearAcceptedCut)
            continue;
        cuts.push_back(anchor);
    }
    std::sort(cuts.begin(), cuts.end(), PdfLexoraNumerics::IsLess);
    return cuts;
}

// The table's line indexes are inclusive and refer to lines. An invalid range gives false, an end
// past the list is cut back to the last line, and at least 4 usable lines are needed.
bool PdfLexoraTextFlowAnalyzer::LooksLikeIndependentFlows(const PdfLexoraTextLineList& lines,
                                                          const PdfLexoraTable& table) const
{
    const qint32 start = table.StartLineIndex();
    const qint32 end = table.EndLineIndex();
    if (start < 0 || end < start || static_cast<std::size_t>(start) >= lines.size())
        return false;

    const std::size_t last = std::min(static_cast<std::size_t>(end), lines.size() - 1);
    PdfLexoraTextLineList range;
    for (std::size_t index = static_cast<std::size_t>(start); index <= last; ++index) {
        if (HasUsableWords(lines[index]))
            range.push_back(lines[index]);
    }
    if (range.size() <= 3)
        return false;

    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (const PdfLexoraTextLinePtr& line : range) {
        left = std::min(left, line->Left());
        right = std::max(right, line->RightEdge());
    }
    return !FindFlowCuts(range, right - left).empty();
}

std::vector<PdfLexoraTextFlowAnalyzer::GapObservation> PdfLexoraTextFlowAnalyzer::BuildGapObservations(
    const std::vector<IndexedLine>& lines, double minGap, double left, double right, double width)
{
    // The margin is 3.5% of the width but at least 14: a width of 600 gives 21, and below 400 the
    // minimum applies.
    const double margin = std::max(14.0, 0.035 * width);
    std::vector<GapObservation> observations;
    for (const IndexedLine& indexed : lines) {
        const std::vector<PdfLexoraWord> words = NonBlankWordsByLeft(*indexed.Line);
        for (std::size_t i = 1; i < words.size(); ++i) {
            const PdfLexoraWord& before = words[i - 1];
            const PdfLexoraWord& after = words[i];
            if (!(after.Left - before.Right >= minGap))
                continue;
            // A gap hugging the text area's edges is indentation or page furniture, not a gutter.
            if (!(after.Left - left >= margin) || !(right - after.Left >= margin))
                continue;
            GapObservation observation;
            const auto split = words.begin() + static_cast<std::ptrdiff_t>(i);
            // Each side takes all the words up to the line's end, not just the neighbouring
            // column. On a line with three columns, the first gap has columns two and three on its
            // right.
            observation.LeftWords.assign(words.begin(), split);
            observation.RightWords.assign(split, words.end());
            observation.CenterY = indexed.Line->CenterY();
            observation.GapLeft = before.Right;
            observation.GapRight = after.Left;
            observation.LineIndex = indexed.Index;
            observations.push_back(std::move(observation));
        }
    }
    return observations;
}

// Puts each gap into the nearest cluster whose anchor lies within the tolerance, or opens a new
// one. With a tolerance of 8.5, right edges of 300, 304 and 320 give two clusters, the first
// holding 300 and 304.
std::vector<PdfLexoraTextFlowAnalyzer::GapCluster> PdfLexoraTextFlowAnalyzer::BuildClusters(
    const std::vector<GapObservation>& observations, double tolerance)
{
    std::vector<const GapObservation*> ordered;
    ordered.reserve(observations.size());
    for (const GapObservation& observation : observations)
        ordered.push_back(&observation);
    // Going from left to right makes the grouping independent of the order of the lines, apart
    // from equal edges, and leaves each cluster's gaps sorted by GapRight.
    std::stable_sort(ordered.begin(), ordered.end(), [](const GapObservation* a, const GapObservation* b) {
        return PdfLexoraNumerics::IsLess(a->GapRight, b->GapRight);
    });

    std::vector<GapCluster> clusters;
    std::vector<double> anchors;
    for (const GapObservation* observation : ordered) {
        std::size_t chosen = clusters.size();
        double chosenDistance = 0.0;
        for (std::size_t c = 0; c < clusters.size(); ++c) {
            const double distance = std::abs(anchors[c] - observation->GapRight);
            // The strict comparison keeps the earlier cluster when two are equally near.
            if (distance <= tolerance && (chosen == clusters.size() || distance < chosenDistance)) {
                chosen = c;
                chosenDistance = distance;
            }
        }
        if (chosen == clusters.size()) {
            clusters.emplace_back();
            anchors.push_back(0.0);
        }
        clusters[chosen].Observations.push_back(*observation);
        // anchors runs parallel to clusters and must be refreshed after each addition, since the
        // next gap is measured against the new median.
        anchors[chosen] = clusters[chosen].Anchor();
    }
    return clusters;
}

// Tells two flows of text from the columns of a table: both sides must consist mostly of words,
// hold few values and several words per line, and at least one must show sentences running on.
bool PdfLexoraTextFlowAnalyzer::LooksLikeParallelTextFlow(const std::vector<GapObservation>& observations)
{
    if (observations.size() < 3)
        return false;

    QStringList leftTokens;
    QStringList rightTokens;
    std::size_t leftWordCount = 0;
    std::size_t rightWordCount = 0;
    auto collect = [](const std::vector<PdfLexoraWord>& words, QStringList& tokens) {
        for (const PdfLexoraWord& word : words) {
            QString token = Analyzer::CleanToken(word.Text);
            if (!token.isEmpty())
                tokens.append(std::move(token));
        }
    };
    for (const GapObservation& observation : observations) {
        collect(observation.LeftWords, leftTokens);
        collect(observation.RightWords, rightTokens);
        leftWordCount += observation.LeftWords.size();
        rightWordCount += observation.RightWords.size();
    }
    if (leftTokens.isEmpty() || rightTokens.isEmpty())
        return false;

    // Each side is judged on its own, so a wordy left column cannot make up for a column of
    // figures on the right.
    if (CalculateAlphabeticRatio(leftTokens) < 0.55 || CalculateAlphabeticRatio(rightTokens) < 0.55)
        return false;
    // Values are counted over both sides together: 25 among 100 tokens give 0.25 and fail.
    const auto valueLike = std::count_if(leftTokens.cbegin(), leftTokens.cend(), Analyzer::IsValueLikeToken)
                           + std::count_if(rightTokens.cbegin(), rightTokens.cend(), Analyzer::IsValueLikeToken);
    const auto tokenCount = static_cast<double>(leftTokens.size() + rightTokens.size());
    if (static_cast<double>(valueLike) / tokenCount > 0.24)
        return false;
    const auto observationCount = static_cast<double>(observations.size());
    // These means count all words, including those whose cleaned token is empty. Sides averaging 2
    // and 3 words pass the limit of 1.8 but fail the joint minimum of 6 below.
    const double meanLeftWords = static_cast<double>(leftWordCount) / observationCount;
    const double meanRightWords = static_cast<double>(rightWordCount) / observationCount;
    if (meanLeftWords < 1.8 || meanRightWords < 1.8)
        return false;

    // One side with running sentences is enough, as the other may hold headings or short notes.
    const double continuation = std::max(CalculateContinuationRatio(observations, FlowSide::Left),
                                         CalculateContinuationRatio(observations, FlowSide::Right));
    return continuation >= 0.18 && meanLeftWords + meanRightWords >= 6.0;
}

// A token counts when it has a letter and no decimal digit, so "total" counts while "A4" and "12"
// do not.
double PdfLexoraTextFlowAnalyzer::CalculateAlphabeticRatio(const QStringList& tokens)
{
    if (tokens.isEmpty())
        return 0.0;
    const auto alphabetic = std::count_if(tokens.cbegin(), tokens.cend(), [](const QString& token) {
        return std::any_of(token.cbegin(), token.cend(), Analyzer::IsLetter)
               && std::none_of(token.cbegin(), token.cend(), Analyzer::IsDecimalDigit);
    });
    return static_cast<double>(alphabetic) / static_cast<double>(tokens.size());
}

double PdfLexoraTextFlowAnalyzer::CalculateContinuationRatio(const std::vector<GapObservation>& observations,
                                                             FlowSide side)
{
    // One observation per line: the lowest on the line, the first one on a tie.
    std::vector<const GapObservation*> perLine;
    for (const GapObservation& observation : observations) {
        auto same = std::find_if(perLine.begin(), perLine.end(), [&](const GapObservation* kept) {
            return kept->LineIndex == observation.LineIndex;
        });
        if (same == perLine.end())
            perLine.push_back(&observation);
        else if (PdfLexoraNumerics::IsLess(observation.CenterY, (*same)->CenterY))
            *same = &observation;
    }
    // Descending CenterY puts the lines from top to bottom, which the comparison of each text with
    // the one before it needs.
    std::stable_sort(perLine.begin(), perLine.end(), [](const GapObservation* a, const GapObservation* b) {
        return PdfLexoraNumerics::IsLess(b->CenterY, a->CenterY);
    });

    QStringList texts;
    for (const GapObservation* observation : perLine) {
        QString text = JoinWordTexts(side == FlowSide::Left ? observation->LeftWords : observation->RightWords);
        if (!Analyzer::IsBlank(text))
            texts.append(std::move(text));
    }
    // With fewer than 3 texts a single pair would decide the ratio; returning here also keeps the
    // divisor below from being zero.
    if (texts.size() < 3)
        return 0.0;

    qsizetype continued = 0;
    for (qsizetype i = 1; i < texts.size(); ++i) {
        if (!EndsSentence(texts.at(i - 1)) && StartsLowercase(texts.at(i)))
            ++continued;
    }
    return static_cast<double>(continued) / static_cast<double>(texts.size() - 1);
}

// The line must reach past the anchor by a quarter of minGap on both sides, 3 units for a minGap
// of 12, so one that merely touches the cut is not counted. The extent is scanned because the
// words need not be sorted.
bool PdfLexoraTextFlowAnalyzer::CrossesCut(const PdfLexoraTextLine& line, double anchor, double minGap)
{
    const std::vector<PdfLexoraWord>& words = line.Words();
    if (words.size() < 2)
        return false;
    double left = words.front().Left;
    double right = words.front().Right;
    for (const PdfLexoraWord& word : words) {
        left = std::min(left, word.Left);
        right = std::max(right, word.Right);
    }
    return left < anchor - minGap / 4.0 && right > anchor + minGap / 4.0;
}

// Leading digits, quotes and brackets are skipped, so "(the" starts in lowercase; a text without
// letters does not.
bool PdfLexoraTextFlowAnalyzer::StartsLowercase(const QString& text)
{
    const auto firstLetter = std::find_if(text.cbegin(), text.cend(), Analyzer::IsLetter);
    return firstLetter != text.cend() && firstLetter->category() == QChar::Letter_Lowercase;
}

// Trailing white space is ignored and the last other character decides. A colon counts as an end
// too, so a list after "as follows:" is not taken for a continued sentence.
bool PdfLexoraTextFlowAnalyzer::EndsSentence(const QString& text)
{
    for (qsizetype index = text.size() - 1; index >= 0; --index) {
        const QChar character = text.at(index);
        if (Analyzer::IsWhiteSpace(character))
            continue;
        return character == u'.' || character == u'!' || character == u'?' || character == u':';
    }
    return false;
}

} // namespace qzo
