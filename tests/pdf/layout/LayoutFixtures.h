#pragma once

// Pages for the layout stages, built from texts and positions: every character is 5 points wide,
// words are separated by one character of space, and a line is 12 points high unless told.

#include "pdf/layout/PdfLexoraPageLayoutElement.h"
#include "pdf/model/PdfLexoraPageContent.h"
#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <QStringList>

#include <vector>

namespace qzo::test {

class TestPdfWriter;

constexpr double CharWidth = 5.0;
constexpr double LineHeight = 12.0;

// A piece of text starting at `Left`; several pieces on one baseline make one line, as line
// building joins every word on a baseline.
struct Segment
{
    QString Text;
    double Left = 0.0;
};

// The words of the segments on the baseline `bottom`, left to right, as one positioned line.
PdfLexoraTextLinePtr TextLine(const std::vector<Segment>& segments, double bottom, double height = LineHeight);
PdfLexoraTextLinePtr TextLine(const QString& text, double left, double bottom, double height = LineHeight);

// Right edge of `text` laid out from `left`.
double TextRight(const QString& text, double left);

// Running lower-case prose (no sentence ends), `count` lines of at most `maxChars` characters;
// `seed` picks where in the word cycle the lines start.
QStringList ProseLines(int count, int maxChars, int seed = 0);

// Lines of numbers for table-like fixtures.
QStringList NumberLines(int count, int values);

// A page of `rows` lines, each joining one prose line of every column (columns start at the
// given x positions), from the baseline `top` downwards every `pitch` points.
PdfLexoraTextLineList ColumnPage(const std::vector<double>& columnLefts, int rows, int maxChars,
                                 double top = 750.0, double pitch = 14.0);

// The texts of the lines, in order.
QStringList Texts(const PdfLexoraTextLineList& lines);

// A table covering page lines first..last, with one row of one cell.
PdfLexoraTablePtr Table(qint32 first, qint32 last);

// One line per row of prose starting at `left`, the first on the baseline `firstBottom`, then
// every `pitch` points lower.
PdfLexoraTextLineList ColumnLines(double left, double firstBottom, int rows, int maxChars, int seed = 0,
                                  double pitch = 14.0);

// A positioned image with its 1-based number.
PdfLexoraImage Image(qint32 number, double left, double bottom, double right, double top);

// A page of the given lines, sorted as line building hands them over (top to bottom, then left
// to right).
PdfLexoraPageContent Page(PdfLexoraTextLineList lines, double width = 600.0);

// An element with a bare box and no lines.
PdfLexoraPageLayoutElementPtr Box(double left, double bottom, double right, double top, qint32 sourceIndex,
                                  PdfLexoraPageLayoutElementKind kind = PdfLexoraPageLayoutElementKind::Text);

// What a reader meets, element by element: every line text of a text block, "[table]" for a
// table and "[image N]" for an image.
QStringList ReadingSequence(const PdfLexoraPageLayoutElementList& elements);

// The reading sequence of every page of a generated PDF, through the document extraction and the
// layout planning; empty when the file cannot be written.
std::vector<QStringList> ReadGeneratedPdf(const TestPdfWriter& pdf);

// Lists joined in order.
template <typename T>
std::vector<T> Concat(std::vector<T> first, const std::vector<T>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace qzo::test
