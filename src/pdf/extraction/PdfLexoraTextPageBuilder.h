#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <QMap>

#include <vector>

namespace qzo {

// Groups a page's words into text lines, growing each line from a seed word along its baseline.
class PdfLexoraTextPageBuilder
{
public:
    // The unplaced words of a page, bucketed in 4-point baseline bands.
    class TextPool
    {
    public:
        explicit TextPool(std::vector<PdfLexoraWord> words);

        // The leftmost word of the top 16 points of remaining text, taken out of the pool.
        bool TryTakeSeed(PdfLexoraWord& seed);
        std::vector<PdfLexoraWord> FindNearBaseline(double baseline, double tolerance) const;
        bool Remove(const PdfLexoraWord& word);
        // Remove for each word in turn, in one pass over each bucket concerned: whether each word
        // took anything out. A long line costs no pass over its bucket per word.
        std::vector<bool> RemoveEach(const std::vector<PdfLexoraWord>& words);
        bool IsEmpty() const { return m_buckets.isEmpty(); }

        static qint32 KeyOf(double lineY);
        static bool CompareWordsInBucket(const PdfLexoraWord& a, const PdfLexoraWord& b);
        static bool IsSameWord(const PdfLexoraWord& a, const PdfLexoraWord& b);

    private:
        QMap<qint32, std::vector<PdfLexoraWord>> m_buckets;
    };

    // Positioned lines, top to bottom, then left to right.
    PdfLexoraTextLineList BuildLines(const std::vector<PdfLexoraWord>& words) const;

    static bool CanShareLine(const std::vector<PdfLexoraWord>& lineWords, const PdfLexoraWord& candidate,
                             double baseline, double pointSize);
    // What CanShareLine needs of a line's words, worked out once for all the candidates of one
    // growth step: the same answers without copying the line for every candidate.
    struct LineProfile
    {
        std::vector<double> SortedSizes;   // finite positive point sizes, ascending
        std::vector<double> SortedHeights; // finite positive heights, ascending
        double Top = 0.0;
        double Bottom = 0.0;
        bool Empty = true;
    };
    static LineProfile ProfileOf(const std::vector<PdfLexoraWord>& lineWords);
    static bool CanShareLine(const LineProfile& line, const PdfLexoraWord& candidate, double baseline,
                             double pointSize);
    static double GetRepresentativePointSize(const std::vector<PdfLexoraWord>& words);
    // Two texts of clearly different size drawn over each other on nearly one baseline (a running
    // head over the first body line) are two lines: when a candidate of another size than the
    // line overlaps a word of the line's size, every candidate of another size waits for a line
    // of its own.
    static void DropOverdrawnWords(const std::vector<PdfLexoraWord>& group, double lineSize,
                                   std::vector<PdfLexoraWord>& candidates);
    static bool HasAlikeSize(const PdfLexoraWord& word, double lineSize);
    static constexpr double OverdrawSizeRatio = 1.2;
    // Words drawn one over the other on clearly different baselines (lines of a neighbouring
    // column set between the baselines of a large heading) never share a line: of the candidates
    // stacked over each other or over a word of the line, only the one nearest the line's
    // baseline joins; the others wait for lines of their own.
    static void DropStackedWords(const std::vector<PdfLexoraWord>& group, double baseline, double lineSize,
                                 std::vector<PdfLexoraWord>& candidates);
    static bool AreStacked(const PdfLexoraWord& a, const PdfLexoraWord& b, double lineSize);
    // Stacked words overlap over more than this share of the narrower one's width, with baselines
    // further apart than this share of the line's size.
    static constexpr double StackedOverlapRatio = 0.5;
    static constexpr double StackedBaselineRatio = 0.25;
    static double Median(const std::vector<double>& values);
};

} // namespace qzo
