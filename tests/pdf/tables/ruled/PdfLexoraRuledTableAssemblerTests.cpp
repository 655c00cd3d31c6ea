/*
 * Checks the steps that place words into grid cells and then shape the rows: reading order within
 * a cell, the content threshold, header rows, and the two merges that join the pieces of a wrapped
 * record. Rows for the later steps are written as plain strings through GridRows and compared
 * through Dump, where H and B mark header and body rows, so those tests need no geometry. The two
 * merges return an optional that is empty when they decline a table. The last test runs from a
 * written PDF through parser, ruling extraction and grid building to filled cells.
 */
#include "pdf/parser/MuPdfParser.h"
#include "pdf/tables/grid/PdfLexoraTableGridBuilder.h"
#include "pdf/tables/grid/PdfLexoraTableRulingExtractor.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"
#include "support/PdfRecordBuilders.h"
#include "support/TestPdfWriter.h"
#include "tables/TableKit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace qzo {
namespace {

using namespace qzo::test;
using Assembler = PdfLexoraRuledTableAssembler;

// Two columns of 100 and two rows of 50. The y boundaries fall, so row 0 is the upper one, from
// 100 to 50. The ruling lists are empty because finding a word's cell needs only the boundaries.
const PdfLexoraTableGrid TwoByTwo{{0, 100, 200}, {100, 50, 0}, {}, {}, {}, {}};

// Every word of the lines in its grid cell, as the assembly places them: one row per grid row.
std::vector<PdfLexoraTableRow> CellsOf(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines)
{
    // Keyed by row first and column second, the order in which the cells are read back below.
    std::map<std::pair<qint32, qint32>, std::vector<PdfLexoraWord>> cells;
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraWord& word : line->Words()) {
            // The check has to come first. The index searches return the nearest cell even for a
            // word far outside the frame, so without it text elsewhere on the page would be pulled
            // into the edge cells.
            if (Assembler::IsInsideGrid(grid, word.CenterX(), word.CenterY()))
                cells[{Assembler::FindBestRowIndex(grid, word), Assembler::FindBestColumnIndex(grid, word)}].push_back(word);
        }
    }
    std::vector<PdfLexoraTableRow> rows;
    for (qint32 r = 0; r < grid.RowCount(); ++r) {
        std::vector<PdfLexoraTableCell> row;
        // Looking up a cell that received no word adds an empty list, and BuildCellText turns that
        // into an empty string, so each row has a cell for every column. All cells are written as
        // 1 by 1; this helper does not look for spans.
        for (qint32 c = 0; c < grid.ColumnCount(); ++c)
            row.emplace_back(Assembler::BuildCellText(cells[{r, c}]), 1, 1, false);
        rows.emplace_back(std::move(row), false);
    }
    return rows;
}

TEST(PdfLexoraRuledTableAssemblerTest, WordsFindTheirGridRowAndColumn)
{
    // The margin around the frame lies between 2.5, which is still inside, and 3, which is not. It
    // holds on both axes.
    EXPECT_TRUE(Assembler::IsInsideGrid(TwoByTwo, -2, 50));
    EXPECT_TRUE(Assembler::IsInsideGrid(TwoByTwo, 100, 102.5));
    EXPECT_FALSE(Assembler::IsInsideGrid(TwoByTwo, -3, 50));
    EXPECT_FALSE(Assembler::IsInsideGrid(TwoByTwo, 100, -3));

    struct Case { const char* name; PdfLexoraWord word; qint32 column; qint32 row; };
    // The word b runs from 90 to 150, 10 in the left column and 50 in the right, and from 20 to
    // 55, 30 in the lower row and 5 in the upper, so it goes to 1, 1. The word c is a full tie: it
    // overlaps both columns by 20 and both rows by 10, and its centre at 100, 50 is equally far
    // from the middles on either side, so the lower index wins. The word d overlaps nothing and
    // takes the nearest cell.
    const Case cases[] = {
        {"inside the top left cell", Word("a", 10, 60, 40, 70), 0, 0},
        {"mostly in the right column and the lower row", Word("b", 90, 20, 150, 55), 1, 1},
        {"equal overlaps: the nearer middle", Word("c", 80, 40, 120, 60), 0, 0},
        {"outside the frame: the nearest cell", Word("d", 300, -40, 320, -30), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Assembler::FindBestColumnIndex(TwoByTwo, c.word), c.column);
        EXPECT_EQ(Assembler::FindBestRowIndex(TwoByTwo, c.word), c.row);
    }
    const PdfLexoraTableGrid empty;
    // Without boundaries there is no nearest cell. The result is -1, which must not be used as an
    // index.
    EXPECT_EQ(Assembler::FindBestColumnIndex(empty, Word("a", 0, 0, 1, 1)), -1);
    EXPECT_EQ(Assembler::FindBestRowIndex(empty, Word("a", 0, 0, 1, 1)), -1);
}

TEST(PdfLexoraRuledTableAssemblerTest, CellTextReadsTopDownThenLeftToRight)
{
    // The words are given out of order on purpose. top lies at 30 to 40, above the other two, so
    // it comes first, and a at x 0 then goes before b at x 50. In the second call, reading
    // strictly line by line would give Pending 47.2 roofs and tear the label apart.
    EXPECT_EQ(Assembler::BuildCellText({Word("b", 50, 10, 60, 20), Word("a", 0, 10, 10, 20), Word("top", 40, 30, 60, 40)}),
              QStringLiteral("top a b"));
    // A cell that took in two columns keeps each column's lines together.
    EXPECT_EQ(Assembler::BuildCellText({Word("Pending", 10, 100, 50, 110), Word("47.2", 120, 100, 140, 110),
                                        Word("roofs", 10, 86, 40, 96)}),
              QStringLiteral("Pending roofs 47.2"));
    EXPECT_EQ(Assembler::BuildCellText({}), QString());
    // The measure is shared columns over distinct columns: 1 and 2 are shared out of 0, 1, 2 and
    // 3, which gives 2 / 4 = 0.5. An empty set gives 0, not a division by zero.
    EXPECT_DOUBLE_EQ(Assembler::CalculateColumnSetSimilarity({0, 1, 2}, {1, 2, 3}), 0.5);
    EXPECT_DOUBLE_EQ(Assembler::CalculateColumnSetSimilarity({}, {1}), 0.0);
}

TEST(PdfLexoraRuledTableAssemblerTest, ContentNeedsMoreThanThreeCellsOnMoreThanOneRow)
{
    // Four filled cells on two rows are just enough. Five on one row fail, because the single
    // space in the second row does not count as text, and three cells fail even though they lie on
    // two rows.
    EXPECT_TRUE(Assembler::HasEnoughContent(GridRows({{"a", "b"}, {"c", "d"}})));
    EXPECT_FALSE(Assembler::HasEnoughContent(GridRows({{"a", "b", "c", "d", "e"}, {"", "", "", "", " "}})));
    EXPECT_FALSE(Assembler::HasEnoughContent(GridRows({{"a", "b"}, {"c", ""}})));
    EXPECT_FALSE(Assembler::HasEnoughContent({}));
}

TEST(PdfLexoraRuledTableAssemblerTest, HeaderRowsAreCountedFromTheirLabels)
{
    struct Case { const char* name; std::vector<QStringList> grid; qint32 expected; };
    // The count is at least 1 for a table with rows, even if the first row holds only values, and
    // at most 4. In the label case the two rows with only (EUR) and only Issued: still belong to
    // the header, and the row with A, 12 and 2024 ends it, which gives 3. The two caption cases
    // differ only in the length of the labels: single words below the caption make a second header
    // row, while two-word labels leave the count at 1.
    const Case cases[] = {
        {"one row", {{"Name", "Value"}}, 1},
        {"caption over six single-word labels",
         {{"Sales", "", "", "", "", ""}, {"Region", "North", "South", "East", "West", "Total"}, {"A", "1", "2", "3", "4", "10"}}, 2},
        {"caption over two-word labels",
         {{"Sales", "", "", "", "", ""}, {"Region name", "North side", "South side", "East side", "West side", "All of it"},
          {"A", "1", "2", "3", "4", "10"}}, 1},
        {"label rows under the first row",
         {{"Name", "Amount", "Date"}, {"", "(EUR)", ""}, {"", "", "Issued:"}, {"A", "12", "2024"}}, 3},
        {"never more than four",
         {{"a", "b"}, {"c", ""}, {"d", ""}, {"e", ""}, {"f", ""}, {"1", "2"}}, 4},
        {"a first row of values still heads the table", {{"1", "2"}, {"3", "4"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Assembler::CountHeaderRows(GridRows(c.grid)), c.expected);
    }
    EXPECT_EQ(Dump(Assembler::MarkHeaderRows(GridRows({{"Name", "Amount"}, {"", "(EUR)"}, {"A", "12"}}))),
              "H [Name] [Amount]\nH [] [(EUR)]\nB [A] [12]");
    // No rows in means no rows out, so the minimum of one header row does not apply to an empty
    // table.
    EXPECT_TRUE(Assembler::MarkHeaderRows({}).empty());
    // A group label over three columns beside cells reaching down over the row of its sub-labels:
    // the header is both rows, whatever the sub-labels say.
    EXPECT_EQ(Dump(Assembler::MarkHeaderRows(GridRows({{"Item{r2}", "Results{c3}", "~", "~", "Date{r2}"},
                                                       {"~", "2023", "2024", "2025", "~"},
                                                       {"Valley", "89.2", "n/a", "12/28/2016", "12/25/2017"},
                                                       {"Castle", "67.6", "Open", "10/19/2027", "05/20/2020"}}))),
              "H [Item{r2}] [Results{c3}] [~] [~] [Date{r2}]\n"
              "H [~] [2023] [2024] [2025] [~]\n"
              "B [Valley] [89.2] [n/a] [12/28/2016] [12/25/2017]\n"
              "B [Castle] [67.6] [Open] [10/19/2027] [05/20/2020]");
}

// A header row, then records of one dense row with sparse wrapped rows around it.
std::vector<QStringList> FragmentedRecords()
{
    // Counted from the header at 0, the dense rows are 3, 6 and 9, with two sparse rows between
    // neighbours and two more before the first and after the last. A tail or head fills the first
    // column only and a note the last only.
    return {
        {"Name", "Region", "Q1", "Q2", "Q3", "Q4"},
        {"north side", "", "", "", "", ""},
        {"", "", "", "", "", "note a"},
        {"Alpha", "10", "20", "30", "40", "50"},
        {"alpha tail", "", "", "", "", ""},
        {"beta head", "", "", "", "", ""},
        {"Beta", "11", "21", "31", "41", "51"},
        {"beta tail", "", "", "", "", ""},
        {"gamma head", "", "", "", "", ""},
        {"Gamma", "12", "22", "32", "42", "52"},
        {"gamma tail", "", "", "", "", ""},
        {"", "", "", "", "", "end note"},
    };
}

TEST(PdfLexoraRuledTableAssemblerTest, FragmentRowsJoinTheirAnchorRow)
{
    // Each sparse row joins the nearest dense row. Row 4 is one step from 3 and two from 6, so it
    // ends Alpha, while row 5 is one step from 6 and begins Beta. Within a column the texts keep
    // the order of their rows, which puts note a, from row 2, before the 50 of row 3.
    const auto merged = Assembler::MergeRepeatedFragmentRows(GridRows(FragmentedRecords(), 1));
    ASSERT_TRUE(merged.has_value());
    EXPECT_EQ(Dump(*merged), "H [Name] [Region] [Q1] [Q2] [Q3] [Q4]\n"
                             "B [north side Alpha alpha tail] [10] [20] [30] [40] [note a 50]\n"
                             "B [beta head Beta beta tail] [11] [21] [31] [41] [51]\n"
                             "B [gamma head Gamma gamma tail] [12] [22] [32] [42] [52 end note]");

    // Both variables are filled by the call; -1 shows that the count was really written. The
    // anchors are indexes into the whole table, header included, so the first one is 3 and not 2.
    qint32 headerCount = -1;
    std::vector<qsizetype> anchors;
    EXPECT_TRUE(Assembler::ShouldMergeRepeatedFragmentRows(GridRows(FragmentedRecords()), headerCount, anchors));
    EXPECT_EQ(headerCount, 1);
    EXPECT_EQ(anchors, (std::vector<qsizetype>{3, 6, 9}));
}

TEST(PdfLexoraRuledTableAssemblerTest, FragmentMergeLeavesOtherTablesAlone)
{
    // The rows left are the header and seven others, with dense rows only at 3 and 6.
    std::vector<QStringList> eightRows = FragmentedRecords();
    eightRows.resize(8);
    std::vector<QStringList> fiveColumns = FragmentedRecords();
    // Dropping Q4 also takes away the notes, so rows 2 and 11 become entirely empty.
    for (QStringList& row : fiveColumns)
        row.removeLast();
    std::vector<QStringList> closeAnchors = FragmentedRecords();
    // Anchors 3, 4, 6, 7, 8 and 9: never two rows between two of them.
    closeAnchors[4] = closeAnchors[3];
    // The copies turn rows 4, 7 and 8 into dense rows as well. At most one sparse row, row 5, is
    // then left between two anchors, so the repeating pattern of record and wrapped lines is gone.
    closeAnchors[7] = closeAnchors[6];
    closeAnchors[8] = closeAnchors[9];
    struct Case { const char* name; std::vector<QStringList> grid; };
    const Case cases[] = {{"eight rows", eightRows}, {"five columns", fiveColumns}, {"anchors too close", closeAnchors}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Assembler::MergeRepeatedFragmentRows(GridRows(c.grid, 1)).has_value());
    }
}

TEST(PdfLexoraRuledTableAssemblerTest, ContinuationRowsJoinTheRecordAbove)
{
    struct Case { const char* name; std::vector<QStringList> grid; qint32 headers; std::string expected; };
    // Rows that need no joining still give a result, not an empty optional. A short row gets empty
    // cells at its end until it is as wide as the widest. Spans survive only while their records
    // stay apart: once the wrap row has joined Alpha, the row that 3{r2} reached into no longer
    // exists, so the cell becomes a plain 3.
    const Case cases[] = {
        {"complete records stay apart",
         {{"Name", "Q1", "Q2", "Q3"}, {"A", "1", "2", "3"}, {"B", "4", "5", "6"}, {"C", "7", "8", "9"}}, 1,
         "H [Name] [Q1] [Q2] [Q3]\nB [A] [1] [2] [3]\nB [B] [4] [5] [6]\nB [C] [7] [8] [9]"},
        {"wrapped first cells join their record",
         {{"Name", "Q1", "Q2", "Q3"}, {"Alpha", "1", "2", "3"}, {"wrap", "", "", ""}, {"Beta", "4", "5", "6"},
          {"more", "", "", ""}}, 1,
         "H [Name] [Q1] [Q2] [Q3]\nB [Alpha wrap] [1] [2] [3]\nB [Beta more] [4] [5] [6]"},
        {"narrow rows are padded to the widest",
         {{"Name", "Q1", "Q2", "Q3"}, {"A", "1", "2", "3"}, {"B", "4", "5"}, {"C", "7", "8", "9"}}, 1,
         "H [Name] [Q1] [Q2] [Q3]\nB [A] [1] [2] [3]\nB [B] [4] [5] []\nB [C] [7] [8] [9]"},
        {"records that stay apart keep their spans",
         {{"Name", "Q1", "Q2", "Q3"}, {"North{r2}", "1", "2", "3"}, {"~", "4", "5", "6"}, {"C", "closed{c2}", "~", "9"},
          {"D", "7", "8", "9"}}, 1,
         "H [Name] [Q1] [Q2] [Q3]\nB [North{r2}] [1] [2] [3]\nB [~] [4] [5] [6]\nB [C] [closed{c2}] [~] [9]\n"
         "B [D] [7] [8] [9]"},
        {"a span into a joined record is dropped with it",
         {{"Name", "Q1", "Q2", "Q3"}, {"Alpha", "1", "2", "3{r2}"}, {"wrap", "", "", "~"}, {"Beta", "4", "5", "6"},
          {"more", "", "", ""}}, 1,
         "H [Name] [Q1] [Q2] [Q3]\nB [Alpha wrap] [1] [2] [3]\nB [Beta more] [4] [5] [6]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto merged = Assembler::MergeLogicalContinuationRows(GridRows(c.grid, c.headers));
        ASSERT_TRUE(merged.has_value());
        EXPECT_EQ(Dump(*merged), c.expected);
    }
    // Three tables are declined: three header rows that leave one body row, one header row with
    // one body row, and a table of three columns although it has three body rows. The accepted
    // cases above all have four columns and at least three body rows.
    EXPECT_FALSE(Assembler::MergeLogicalContinuationRows(
                     GridRows({{"a", "b", "c", "d"}, {"e", "f", "g", "h"}, {"i", "j", "k", "l"}, {"1", "2", "3", "4"}}, 3))
                     .has_value());
    EXPECT_FALSE(Assembler::MergeLogicalContinuationRows(GridRows({{"a", "b", "c", "d"}, {"1", "2", "3", "4"}}, 1))
                     .has_value());
    EXPECT_FALSE(Assembler::MergeLogicalContinuationRows(
                     GridRows({{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}, 1))
                     .has_value());
}

TEST(PdfLexoraRuledTableAssemblerTest, FilledBarTableOfAGeneratedPdfPutsEveryWordInItsCell)
{
    // A table ruled with thin filled bars only, as many producers draw rules.
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    // Each bar is 1 thick and starts half a point before its position, so its middle lies exactly
    // on the intended boundary. The grid is checked against these middles below, for instance 700
    // for the top and not the bar's edge at 700.5.
    for (double y : {700.0, 680.0, 660.0, 640.0})
        page.Rect(50, y - 0.5, 300, 1, true, false);
    for (double x : {50.0, 150.0, 250.0, 350.0})
        page.Rect(x - 0.5, 640, 1, 60, true, false);
    // Declared before the parser and the document, so it is destroyed after them, and the file is
    // not removed while they still exist.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bars.pdf"));
    ASSERT_TRUE(pdf.Save(path));
    MuPdfParser parser;
    const auto document = parser.Open(path);

    const auto rulings = PdfLexoraTableRulingExtractor().ExtractRulings(*document->LoadPage(0));
    const auto grids = PdfLexoraTableGridBuilder().BuildGrids(rulings);
    // An assertion, because taking the first grid of an empty list would be undefined.
    ASSERT_EQ(grids.size(), 1u);
    const PdfLexoraTableGrid& grid = grids.front();
    ASSERT_EQ(grid.XBoundaries.size(), 4u);
    ASSERT_EQ(grid.YBoundaries.size(), 4u);
    EXPECT_NEAR(grid.Top(), 700, 0.01);
    EXPECT_NEAR(grid.Bottom(), 640, 0.01);
    EXPECT_NEAR(grid.Left(), 50, 0.01);
    EXPECT_NEAR(grid.Right(), 350, 0.01);

    // The PDF holds bars only; the words are made here to fit its grid. Baselines 685, 665 and 645
    // fall into the three rows of 20, and South east puts two words into one cell.
    const PdfLexoraTextLineList lines = TableLines(
        {{"Region@60", "Q1@160", "Q2@260"}, {"North@60", "12@160", "15@260"}, {"South east@60", "9@160", "11@260"}},
        685, 20);
    EXPECT_EQ(Dump(Assembler::MarkHeaderRows(CellsOf(grid, lines))),
              "H [Region] [Q1] [Q2]\nB [North] [12] [15]\nB [South east] [9] [11]");
}

} // namespace
} // namespace qzo
