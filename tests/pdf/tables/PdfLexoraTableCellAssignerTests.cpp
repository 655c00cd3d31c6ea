/*
 * Checks how words are placed in table columns and how the words of one cell become its text. A
 * word first gets a column by overlap; CreateRow then lets words a word space apart stay together
 * even when a column boundary falls between them. BuildCellText orders a cell's words by visual
 * line, and by column where a gutter runs through the cell. Coordinates grow upward, so the line
 * with the larger vertical position is read first.
 */
#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/PdfLexoraTableColumnLocator.h"
#include "support/PdfRecordBuilders.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qzo {
namespace {

using namespace qzo::test;

TEST(PdfLexoraTableCellAssignerTest, WordGoesToTheColumnItOverlapsMost)
{
    const PdfLexoraTableColumnList two = {{0, 100}, {100, 200}};
    struct Case { const char* name; double left; double right; PdfLexoraTableColumnList columns; int expected; };
    const Case cases[] = {
        {"centre on the shared edge, equal overlaps", 90, 110, two, 0},
        {"more than 0.1 further into the second", 89.9, 110.5, two, 1},
        {"overlaps within 0.1, second centre nearer", 90, 110.08, two, 1},
        {"left of every column", -30, -10, two, 0},
        {"right of every column", 250, 260, two, 1},
        {"overlapping intervals: the earlier holding the centre", 40, 60, {{0, 100}, {0, 100}}, 0},
        {"no columns", 10, 20, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PdfLexoraTableCellAssigner::FindBestColumnIndex(Word("w", c.left, 0, c.right, 10), c.columns),
                  c.expected);
    }
}

TEST(PdfLexoraTableCellAssignerTest, ColumnLocatorFallsBackToTheNearestCentre)
{
    // The first two columns share the edge at 20 and a gap runs from 40 to 60, so the checks cover
    // both a position held twice and one held by no column.
    const PdfLexoraTableColumnList columns = {{10, 20}, {20, 40}, {60, 80}};
    EXPECT_EQ(PdfLexoraTableColumnLocator::FindColumnIndex(20, columns), 0);  // both ends inclusive
    EXPECT_EQ(PdfLexoraTableColumnLocator::FindColumnIndex(40, columns), 1);
    // In the gap the centres decide: 55 is 25 from the centre at 30 and 15 from the one at 70.
    EXPECT_EQ(PdfLexoraTableColumnLocator::FindColumnIndex(55, columns), 2);
    EXPECT_EQ(PdfLexoraTableColumnLocator::FindColumnIndex(50, columns), 1);  // equal distances: the earlier
    // Index 0 also comes back when there are no columns, so a caller must check the list before
    // using the result as an index.
    EXPECT_EQ(PdfLexoraTableColumnLocator::FindColumnIndex(5, {}), 0);
}

TEST(PdfLexoraTableCellAssignerTest, CellTextReadsVisualLinesTopDown)
{
    // The words are given out of reading order in several cases, so the expected text can come
    // only from their positions.
    struct Case { const char* name; std::vector<PdfLexoraWord> words; QString expected; };
    // In the two baseline cases the answer "a b" has different causes. At 1.0 apart the words
    // share a line and are read left to right, though b is higher; at 1.3 apart a is on the upper
    // line and comes first, though it stands to the right. In the gutter cases the gap is judged
    // against the other spacing: 8 points beside gaps of 2.5 parts the columns, while a single 5.4
    // gap over a shorter line does not.
    const Case cases[] = {
        {"no words", {}, ""},
        {"upper line first, given in any order",
         {Word("below", 10, 80, 40, 90), Word("right", 43, 100, 73, 110), Word("left", 10, 100, 40, 110)},
         "left right below"},
        {"baselines 1.0 apart with height 2 share a line",
         {Word("b", 30, 101, 40, 103), Word("a", 10, 100, 20, 102)}, "a b"},
        {"baselines 1.3 apart with height 2 do not",
         {Word("b", 10, 100, 20, 102), Word("a", 30, 101.3, 40, 103.3)}, "a b"},
        {"two columns taken into one cell: each column's lines together",
         {Word("district", 10, 100, 50, 110), Word("7.7", 120, 100, 140, 110), Word("late", 160, 100, 180, 110),
          Word("housing", 10, 86, 50, 96), Word("cables", 55, 86, 80, 96)},
         "district housing cables 7.7 late"},
        {"serif columns 8 points apart, words 2.5 apart and 13 high: each column's lines together",
         {Word("Inspection", 10, 100, 52, 113), Word("energy", 54.5, 100, 80, 113), Word("EUR", 88, 100, 105, 113),
          Word("167,411", 107.5, 100, 140, 113), Word("defence", 10, 86, 42, 99), Word("roads", 44.5, 86, 68, 99)},
         "Inspection energy defence roads EUR 167,411"},
        {"monospaced columns 7 points apart, words 4.8 apart: each column's lines together",
         {Word("EUR", 169.4, 100, 183.8, 110), Word("Windows", 190.8, 100, 224.4, 110),
          Word("doors", 229.2, 100, 253.2, 110), Word("234,670", 150.2, 90, 183.8, 100),
          Word("Monday.", 190.8, 90, 224.4, 100)},
         "EUR 234,670 Windows doors Monday."},
        {"one word a column, 6.8 points apart in a serif face 15 high: the columns part all the same",
         {Word("EUR", 197.6, 100, 220.6, 115.3), Word("2017-08-24", 227.4, 100, 281.1, 115.3),
          Word("220,818", 183.2, 86, 220.6, 101.3)},
         "EUR 220,818 2017-08-24"},
        {"a monospaced line's last word one character apart, over its wrapped line: line by line",
         {Word("Housing", 444.2, 312, 477.8, 320), Word("9", 482.6, 312, 487.4, 320),
          Word("15", 444.2, 302.6, 453.8, 310.6)},
         "Housing 9 15"},
        {"a word space above a shorter line is no gutter",
         {Word("Pending", 10, 100, 48, 111), Word("phase", 53.4, 100, 80, 111), Word("roads", 10, 88, 37, 99)},
         "Pending phase roads"},
        {"a label above its neighbour's words: line by line",
         {Word("2024", 100, 100, 130, 110), Word("$000's", 10, 86, 40, 96), Word("%", 140, 86, 150, 96)},
         "2024 $000's %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PdfLexoraTableCellAssigner::BuildCellText(c.words), c.expected);
    }
}

TEST(PdfLexoraTableCellAssignerTest, WordsNeedAColumn)
{
    // Without columns a row that has words must throw, because there is no cell to hold them and
    // they would be lost silently.
    const PdfLexoraTableCellAssigner assigner;
    const PdfLexoraTableTextRow row{{TableLine({"Apples@50"}, 700)}};
    EXPECT_THROW(assigner.CreateRow(row, {}), std::invalid_argument);

    // A line with no words has nothing to place, so an empty column list is accepted and gives a
    // row without cells.
    const PdfLexoraTableRow empty =
        assigner.CreateRow({{PdfLexoraTextLine::WithoutWords("", 50, 712, 700, 12, 12, 0, false)}}, {});
    EXPECT_TRUE(empty.Cells().empty());
    // The column from 0 to 10 gets no word but still has its empty cell, which keeps cell
    // positions equal to column indexes.
    EXPECT_EQ(Dump(assigner.CreateRow(row, {{0, 10}, {40, 100}})), "B [] [Apples]");
}

TEST(PdfLexoraTableCellAssignerTest, WordsAWordSpaceApartStayInOneCell)
{
    // Words are five points a character, a word space one character; the column boundary at 112
    // falls between the figures' anchors, not at a gutter.
    const PdfLexoraTableColumnList columns = {{35, 112}, {112, 200}};
    // The items are laid out at five points a character. EUR covers 95 to 110, wholly inside the
    // first column, but the figure starts one space later at 115, so both go to the second. In
    // "Order no." the second word covers 110 to 125, mostly past the boundary at 112, yet stays
    // with "Order". Beta starts 30 points after "sea" ends, so plain overlap decides.
    struct Case { const char* name; QStringList items; std::string expected; };
    const Case cases[] = {
        {"a unit before a figure set flush right goes with the figure",
         {"Shelters.@40", "EUR 44,086@95"}, "B [Shelters.] [EUR 44,086]"},
        {"a header word reaching past its column goes with the word before it",
         {"Order no.@80", "Staff@160"}, "B [Order no.] [Staff]"},
        {"words a gutter apart stay in the columns they overlap",
         {"North sea@40", "Beta@115"}, "B [North sea] [Beta]"},
    };
    const PdfLexoraTableCellAssigner assigner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dump(assigner.CreateRow({{TableLine(c.items, 700)}}, columns)), c.expected);
    }
}

} // namespace
} // namespace qzo
