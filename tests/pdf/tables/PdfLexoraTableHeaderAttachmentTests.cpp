#include "pdf/tables/PdfLexoraTableDetector.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>


namespace qzo {
namespace {

using namespace qzo::test;
using Detector = PdfLexoraTableDetector;

const QStringList Prose = {"The regional figures below were gathered by the survey team last spring.@40"};

std::vector<QStringList> BodyRows()
{
    return {{"North@40", "12.5@120", "13.1@200", "9.8@280", "11.0@360"},
            {"South@40", "8.2@120", "7.7@200", "10.4@280", "9.9@360"},
            {"East@40", "15.0@120", "14.2@200", "13.3@280", "12.1@360"},
            {"West@40", "6.4@120", "6.9@200", "7.2@280", "8.8@360"},
            {"Central@40", "10.0@120", "10.5@200", "11.6@280", "12.0@360"}};
}

const std::vector<QStringList> BodyGrid = {{"North", "12.5", "13.1", "9.8", "11.0"},
                                           {"South", "8.2", "7.7", "10.4", "9.9"},
                                           {"East", "15.0", "14.2", "13.3", "12.1"},
                                           {"West", "6.4", "6.9", "7.2", "8.8"},
                                           {"Central", "10.0", "10.5", "11.6", "12.0"}};

PdfLexoraTextLineList Page(const std::vector<QStringList>& rows)
{
    return TableLines(rows, 760, 20);
}

const QStringList HeaderLine = {"Region@40", "First@120", "Second@200", "Third@280", "Fourth@360"};

const std::string BodyDump = "B [North] [12.5] [13.1] [9.8] [11.0]\n"
                             "B [South] [8.2] [7.7] [10.4] [9.9]\n"
                             "B [East] [15.0] [14.2] [13.3] [12.1]\n"
                             "B [West] [6.4] [6.9] [7.2] [8.8]\n"
                             "B [Central] [10.0] [10.5] [11.6] [12.0]";

std::vector<QStringList> With(std::vector<QStringList> rows, const std::vector<QStringList>& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

TEST(TableHeaderAttachmentTest, NumericTableGainsItsTextHeader)
{
    const PdfLexoraTextLineList lines = Page(With({Prose, HeaderLine}, BodyRows()));
    const PdfLexoraTableList tables = Detector::AttachAcceptedTableHeaders(lines, {GridTable(BodyGrid, 0, 2, 6)});
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-6\nH [Region] [First] [Second] [Third] [Fourth]\n" + BodyDump);
}

TEST(TableHeaderAttachmentTest, BlankLineBetweenHeaderAndTableIsSkipped)
{
    PdfLexoraTextLineList lines = Page(With({Prose, HeaderLine, {"x@40"}}, BodyRows()));
    lines[2] = PdfLexoraTextLine::FromText(QStringLiteral("  "));
    const PdfLexoraTableList tables = Detector::AttachAcceptedTableHeaders(lines, {GridTable(BodyGrid, 0, 3, 7)});
    ASSERT_EQ(tables.size(), 1u);
    // The rebuilt rows come from a region without the blank line; the table still ends on the
    // page line of its last row.
    EXPECT_EQ(Dump(tables[0]), "lines 1-7\nH [Region] [First] [Second] [Third] [Fourth]\n" + BodyDump);
}

TEST(TableHeaderAttachmentTest, CollapsedRowsTakeTheHeaderThroughInferredColumns)
{
    // Ten lines make six rows (each record has a note line): the rectangular rebuild is not
    // tried and the header is laid over columns inferred from the body.
    std::vector<QStringList> rows = {Prose, {"Region@40", "First half@120", "Second@200", "Third@280", "Fourth@360"}};
    for (const QStringList& row : BodyRows()) {
        rows.push_back(row);
        rows.push_back({"note@40", "a@120"});
    }
    std::vector<QStringList> grid = BodyGrid;
    grid.push_back(BodyGrid[0]);
    const PdfLexoraTablePtr table = GridTable(grid, 0, 2, 11);
    EXPECT_TRUE(Detector::HasCollapsedPhysicalRows(*table));
    const PdfLexoraTableList tables = Detector::AttachAcceptedTableHeaders(Page(rows), {table});
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-11\n"
                               "H [Region] [First half] [Second] [Third] [Fourth]\n"
                               + BodyDump + "\nB [North] [12.5] [13.1] [9.8] [11.0]");
}

TEST(TableHeaderAttachmentTest, AbbreviationsInTheHeaderAreNoSentence)
{
    // "Ref." and "no." end like sentences, but the line stands in one run per column.
    const PdfLexoraTextLineList lines =
        Page(With({Prose, {"Ref.@40", "Order no.@120", "Second@200", "Third@280", "Fourth@360"}}, BodyRows()));
    const PdfLexoraTableList tables = Detector::AttachAcceptedTableHeaders(lines, {GridTable(BodyGrid, 0, 2, 6)});
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-6\nH [Ref.] [Order no.] [Second] [Third] [Fourth]\n" + BodyDump);
}

// Ten lines make six rows (each record has a note line), so the header goes over inferred columns.
std::vector<QStringList> RecordsWithNotes()
{
    std::vector<QStringList> rows;
    for (const QStringList& row : BodyRows()) {
        rows.push_back(row);
        rows.push_back({"note@40", "a@120"});
    }
    return rows;
}

TEST(TableHeaderAttachmentTest, TableThatTookItsFirstRowForItsHeaderKeepsThatRow)
{
    std::vector<QStringList> grid = BodyGrid;
    grid.push_back(BodyGrid[0]);
    const PdfLexoraTablePtr table = GridTable(grid, 1, 2, 11);
    // A bold header line over a regular first row: the row is the first body row.
    PdfLexoraTextLineList lines = Page(With({Prose, HeaderLine}, RecordsWithNotes()));
    lines[1] = Bold(lines[1]);
    const PdfLexoraTableList tables = Detector::AttachAcceptedTableHeaders(lines, {table});
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-11\n"
                               "H [Region] [First] [Second] [Third] [Fourth]\n"
                               + BodyDump + "\nB [North] [12.5] [13.1] [9.8] [11.0]");
    // Set like the row, the line above is not known for the header: the table keeps its rows.
    EXPECT_EQ(Detector::TryAttachAcceptedTableHeader(Page(With({Prose, HeaderLine}, RecordsWithNotes())), *table),
              nullptr);
}

TEST(TableHeaderAttachmentTest, UpperLineOfTheHeaderJoinsIt)
{
    // The first lines of two wrapped column headers, a cell's leading above the header row.
    PdfLexoraTextLineList lines = Page(With({Prose}, RecordsWithNotes()));
    lines.insert(lines.begin() + 1, TableLine({"Region@40", "First@120", "Second@200", "Third@280", "Fourth@360"}, 767));
    lines.insert(lines.begin() + 1, TableLine({"Mean@120", "Mean@280"}, 780));
    std::vector<QStringList> grid{{"Region", "First", "Second", "Third", "Fourth"}};
    grid.insert(grid.end(), BodyGrid.begin(), BodyGrid.end());
    grid.push_back(BodyGrid[0]);
    const PdfLexoraTableList tables = Detector::AttachAcceptedTableHeaders(lines, {GridTable(grid, 1, 2, 12)});
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0]->Rows().size(), 8u);
    // Each upper word heads its own column (the cell may span the empty one beside it).
    const PdfLexoraTableRow& upper = tables[0]->Rows()[0];
    ASSERT_TRUE(upper.IsHeader());
    ASSERT_EQ(upper.Cells().size(), 5u);
    EXPECT_EQ(upper.Cells()[1].Text(), QStringLiteral("Mean"));
    EXPECT_EQ(upper.Cells()[3].Text(), QStringLiteral("Mean"));
    EXPECT_EQ(Dump(tables[0]->Rows()[1]), "H [Region] [First] [Second] [Third] [Fourth]");
    EXPECT_EQ(tables[0]->StartLineIndex(), 1);
}

TEST(TableHeaderAttachmentTest, TablesThatGetNoHeader)
{
    const PdfLexoraTextLineList lines = Page(With({HeaderLine}, BodyRows()));
    // Starting on the first line: nothing above to attach.
    const PdfLexoraTablePtr first = GridTable(BodyGrid, 0, 0, 4);
    EXPECT_EQ(Detector::AttachAcceptedTableHeaders(lines, {first})[0], first);
    // Three rows only.
    const PdfLexoraTablePtr small = GridTable({BodyGrid[0], BodyGrid[1], BodyGrid[2]}, 0, 1, 3);
    EXPECT_EQ(Detector::TryAttachAcceptedTableHeader(lines, *small), nullptr);
    // Year numbers are values, not a header.
    const PdfLexoraTextLineList years =
        Page(With({{"Region@40", "2019@120", "2020@200", "2021@280", "2022@360"}}, BodyRows()));
    EXPECT_EQ(Detector::TryAttachAcceptedTableHeader(years, *GridTable(BodyGrid, 0, 1, 5)), nullptr);
    // A title or caption set as one run over the columns is not cut into header cells.
    const PdfLexoraTextLineList title =
        Page(With({{"Sales by region and quarter@40", "in thousands@300"}}, BodyRows()));
    EXPECT_EQ(Detector::TryAttachAcceptedTableHeader(title, *GridTable(BodyGrid, 0, 1, 5)), nullptr);
    // Nor is a header line taken from above a line of prose that ends before the table.
    const PdfLexoraTextLineList aboveProse = Page(
        With({HeaderLine, {"the survey team counted every region twice in the spring and again late in the autumn@40"}},
             BodyRows()));
    EXPECT_EQ(Detector::TryAttachAcceptedTableHeader(aboveProse, *GridTable(BodyGrid, 0, 2, 6)), nullptr);
}

TEST(TableHeaderAttachmentTest, TooFewAnchorsGiveEqualColumns)
{
    const PdfLexoraTextLineList lines =
        Page({{"Name@40", "Kind@300"}, {"ab@40", "cd@100"}, {"ab@40", "cd@100"}, {"ab@40", "cd@100"}});
    const PdfLexoraTableColumnList columns =
        Detector::InferHeaderColumns(lines, *GridTable({{"x"}}, 0, 1, 3), {lines[0]}, 6);
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_DOUBLE_EQ(columns[0].Left, 39.0);
    EXPECT_DOUBLE_EQ(columns[0].Right, 51.0);
    EXPECT_DOUBLE_EQ(columns[5].Right, 111.0);
}

TEST(TableHeaderAttachmentTest, ClosestAnchorPairLosesItsRightAnchor)
{
    EXPECT_EQ(Detector::RemoveClosestHeaderAnchor({10, 20, 25, 40, 45}), std::vector<double>({10, 20, 40, 45}));
    EXPECT_EQ(Detector::RemoveClosestHeaderAnchor({10}), std::vector<double>({10}));
}

} // namespace
} // namespace qzo
