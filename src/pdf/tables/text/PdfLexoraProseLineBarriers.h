#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <utility>
#include <vector>

namespace qzo {

// Lines of running prose on a page: a line of six or more words set as one run (no gap between
// its words wider than a line height or much wider than its usual gap: justified text widens
// every gap alike), mostly words rather than figures, that either spans most of the text's width
// or is a sentence of eight words or more. Captions and notes set as one run ("Table 3: ...",
// "Figure 2 ...", "Source: ...", "Note: ...") stand outside tables as well. No table built from the
// words' geometry takes such a line in: the text detectors look for tables only between them.
class PdfLexoraProseLineBarriers
{
public:
    static bool IsProseLine(const PdfLexoraTextLine& line, double contentWidth);
    static bool IsCaptionLine(const PdfLexoraTextLine& line);
    // A line of justified prose, however few its words and however wide its spaces: three words
    // or more, mostly words rather than figures, running from the left edge of its column to the
    // right one with every space between its words alike. A row of cells has gaps as wide as its
    // columns leave, unlike each other.
    static bool IsJustifiedProseLine(const PdfLexoraTextLine& line, double columnLeft, double columnRight);
    // A prose or a caption line: a line no table takes in.
    static bool IsBarrier(const PdfLexoraTextLine& line, double contentWidth);
    // The last lines of a paragraph: `line` goes on with the prose line `previous` right above it,
    // from the same left edge, at the same height and without a gap between its words wider than
    // its height, its top no further below the prose line than a quarter of a line height.
    static bool IsParagraphTail(const PdfLexoraTextLine& previous, const PdfLexoraTextLine& line);
    // `line` stands under `previous` as the next line of one wrapped text: no taller, its top no
    // further below than a quarter of a line height.
    static bool IsSetOnBelow(const PdfLexoraTextLine& previous, const PdfLexoraTextLine& line);
    // `line` starts where a word of `row` starts that stands apart from the word before it by a
    // gap of half a line height or more: it goes on in one of the row's columns after its first.
    static bool StartsAtColumnOf(const PdfLexoraTextLine& row, const PdfLexoraTextLine& line);
    // The width the positioned lines with words span, from the leftmost left to the rightmost right.
    static double ContentWidth(const PdfLexoraTextLineList& lines);

    // Where the lines, put in column order, go back up the page to the top of the next column:
    // the index of each column's first line, 0 first. Lines in page order make one column.
    static std::vector<int> FindColumnStarts(const PdfLexoraTextLineList& lines);

    // The runs of lines between prose, caption and heading lines (a heading: at most twelve words
    // set at 1.35 times the page's median line height or more) and the tails of paragraphs, as
    // [first, last) index pairs in page order, those of two lines or more only, within one column:
    // prose lines are judged against their column's width, justified ones against its edges. A
    // line set on below a row of cells (a line with a gap wider than its height), directly or
    // through lines each set on below the one before, from the left edge of one of the row's
    // columns after its first, is that cell's further line and no prose. A page without a prose
    // line is one run of all its lines.
    static std::vector<std::pair<int, int>> FindRuns(const PdfLexoraTextLineList& lines);
};

} // namespace qzo
