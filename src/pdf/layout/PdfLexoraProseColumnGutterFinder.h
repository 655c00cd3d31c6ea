#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <vector>

namespace qzo {

// Finds the gutter beside a column of running prose: a vertical strip, wider than the spaces of
// prose, that hardly any line runs through, with a column of prose reaching it on one side and
// text set beside that column on the other, over a shared stretch of the page's height. The text
// beside may be prose too, or a table whose figures make the gaps across the gutter unlike those
// between two columns of prose. A table's own column gap is no such gutter: on its sides stand
// cells, and most lines of a side are prose lines starting at one edge only in a column of prose.
// Holds no state.
class PdfLexoraProseColumnGutterFinder
{
public:
    // The gutters' middles, ascending; empty when the page has no such gutter.
    std::vector<double> FindGutters(const PdfLexoraTextLineList& lines) const;

private:
    // The clear strip, in median line heights, and never narrower than a few points.
    static constexpr double StripFactor = 0.9;
    static constexpr double MinStrip = 10.0;
    // Lines running through a gutter (headings and figures across the columns) are at most this
    // share of the page's lines.
    static constexpr double MaxThroughShare = 0.08;
    // At most this many clear stretches are judged, left to right.
    static constexpr std::size_t MaxStretches = 16;
    // Gutters are looked for between these shares of the text's width from either edge.
    static constexpr double EdgeShare = 0.15;
    // A prose line: this many words or more, set as one run (no gap wider than this share of a
    // line height, or than this many times the line's middle gap and a bit more than a line
    // height: justified text widens every gap of a line alike), mostly words of letters.
    static constexpr int ProseWords = 4;
    static constexpr double ProseGapFactor = 0.8;
    static constexpr double EvenGapRatio = 2.0;
    static constexpr double MaxGapFactor = 1.5;
    static constexpr double ProseLetterShare = 0.75;
    // A prose column: this many prose lines or more, at least this share of the lines on its side,
    // this share of them starting at the column's left edge (within this part of a line height).
    static constexpr int MinProseLines = 6;
    static constexpr double ProseLineShare = 0.6;
    static constexpr double AlignedShare = 0.7;
    static constexpr double AlignFactor = 0.6;
    // A column of prose left of the gutter: this share of its prose lines end within this many
    // line heights of the gutter (a ragged edge stops short by a word or two).
    static constexpr double ReachingShare = 0.5;
    static constexpr double RaggedFactor = 3.0;

    // Beside a single column of prose: the prose runs on above or below the text beside it by this
    // many line heights, or this many of the lines beside it, and this share, sit on baselines of
    // their own beside prose lines (overlapping one by this share of a line's height).
    static constexpr double RunOnFactor = 5.0;
    static constexpr double MinOffsetLines = 2.0;
    static constexpr double OffsetShare = 0.2;
    static constexpr double OffsetOverlap = 0.3;
    // The two sides of one line sit on baselines of their own when they lie this share of a line
    // height apart.
    static constexpr double BaselineShiftFactor = 0.25;

    struct Side
    {
        int Lines = 0;
        int ProseLines = 0;
        int Aligned = 0;
        double Top = 0.0;
        double Bottom = 0.0;
        // The prose column reaches the gutter: on the right, where most of its lines start; on
        // the left, where most of them end.
        bool Reaches = false;
        // Lines whose piece on this side sits beside a piece of the other side from another
        // line, on a baseline of its own, or beside one of the same line (words of two baselines
        // joined into one line across the gutter) on a baseline of its own.
        int Offset = 0;
        bool Empty() const { return Lines == 0; }
        bool IsProseColumn() const;
    };

    // A piece of a line on one side of the gutter: its words' box and the line's index.
    struct Box
    {
        double Top = 0.0;
        double Bottom = 0.0;
        std::size_t Line = 0;
    };

    // How many of the pieces overlap a piece of the others from another line by more than
    // OffsetOverlap of the lower piece's height.
    static int CountOffset(const std::vector<Box>& pieces, std::vector<Box> others);
    static bool IsProse(const std::vector<PdfLexoraWord>& words, double lineHeight);
    // The pieces of the lines on either side of the clear stretch clearFrom..clearTo.
    static std::pair<Side, Side> MeasureSides(const PdfLexoraTextLineList& lines, double clearFrom, double clearTo,
                                              double lineHeight);
    static bool IsGutter(const Side& left, const Side& right, double lineHeight);
};

} // namespace qzo
