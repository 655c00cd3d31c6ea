/*
 * Runs the detector's passes on made-up page lines and compares the line range and the cells of
 * what they find. Strings such as "Q1@100" give a text and its left edge, TableLines stacks them
 * down the page, a pass turns them into tables, and Dump writes those as text with H for header
 * and B for body rows. Detectors are built afresh for the calls, so no test depends on another.
 * The later tests call the window tests, trims and column repairs directly, where a failure is
 * easier to place than in a whole pass.
 */
#include "pdf/tables/text/PdfLexoraWordGridTableDetector.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qzo {
namespace {

using namespace qzo::test;
using Detector = PdfLexoraWordGridTableDetector;

// Tables are joined in the order the detector returns them. A single table gives its plain dump
// without a separator, and an empty list gives an empty string, so a pass that finds nothing fails
// as a readable text difference.
std::string DumpAll(const PdfLexoraTableList& tables)
{
    std::string text;
    for (const PdfLexoraTablePtr& table : tables)
        text += (text.empty() ? "" : "\n---\n") + Dump(table);
    return text;
}

// A header line and `rows` body lines of five columns at 10, 100, 180, 260 and 340.
std::vector<QStringList> QuarterRows(int rows)
{
    const QStringList names = {"North", "South", "Coast", "Inner", "Outer", "Delta", "Ridge", "Plain"};
    std::vector<QStringList> grid{{"Region@10", "Q1@100", "Q2@180", "Q3@260", "Q4@340"}};
    // Column k counts up from its own ten, so up to ten rows no number occurs twice and a value in
    // the wrong row or column shows in the dump. Names repeat from the ninth row on.
    for (int i = 0; i < rows; ++i)
        grid.push_back({names[i % names.size()] + "@10", QString::number(11 + i) + "@100",
                        QString::number(21 + i) + "@180", QString::number(31 + i) + "@260",
                        QString::number(41 + i) + "@340"});
    return grid;
}

// Eleven words and a full stop, enough for a strong paragraph line; the tests use it as the text
// that must stay out of a table.
const QString Sentence = QStringLiteral("the river runs along the green valley past the old farms.");

TEST(PdfLexoraWordGridTableDetectorTest, MissingCollaboratorsAreNamedInOrder)
{
    auto grouper = std::make_shared<PdfLexoraTableRowGrouper>();
    auto assigner = std::make_shared<PdfLexoraTableCellAssigner>();
    auto inferer = std::make_shared<PdfLexoraTableSpanInferer>();
    // All three are null here, yet only the first is reported: the checks follow the parameter
    // order, and each later call supplies one more collaborator to reach the next check.
    EXPECT_EQ(ConstructionError([&] { Detector(nullptr, nullptr, nullptr); }), "rowGrouperInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(grouper, nullptr, nullptr); }), "cellAssignerInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(grouper, assigner, nullptr); }), "spanInfererInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(grouper, assigner, inferer); }), "no error");
}

TEST(PdfLexoraWordGridTableDetectorTest, GridWindowFindsAWhiteSpaceTable)
{
    // Lines 4 points apart, so that the row grouper keeps one row per line.
    PdfLexoraTextLineList lines = TableLines(QuarterRows(6), 700, 16);
    lines.push_back(TableLine({Sentence + "@10"}, 700 - 16.0 * 7));
    const std::string expected = "lines 0-6\n"
                                 "H [Region] [Q1] [Q2] [Q3] [Q4]\n"
                                 "B [North] [11] [21] [31] [41]\n"
                                 "B [South] [12] [22] [32] [42]\n"
                                 "B [Coast] [13] [23] [33] [43]\n"
                                 "B [Inner] [14] [24] [34] [44]\n"
                                 "B [Outer] [15] [25] [35] [45]\n"
                                 "B [Delta] [16] [26] [36] [46]";
    EXPECT_EQ(DumpAll(Detector().DetectGridWindowTables(lines)), expected);
    EXPECT_EQ(DumpAll(Detector().DetectFlattenedWordGridTables(lines)), expected);
    // Both passes report it; the longer-first sort keeps equal ranges in pass order.
    EXPECT_EQ(Detector().DetectTables(lines).size(), 2u);
}

TEST(PdfLexoraWordGridTableDetectorTest, FewerThanFiveLinesGiveNoTable)
{
    // Three body rows and the header make four lines, one short of the minimum.
    EXPECT_TRUE(Detector().DetectTables(TableLines(QuarterRows(3), 700)).empty());
    EXPECT_TRUE(Detector().DetectTables({}).empty());
    // Lines without position never start a window.
    PdfLexoraTextLineList unpositioned;
    // Eight lines are enough in number and their words look like a table row, so the missing
    // position is what keeps them out.
    for (int i = 0; i < 8; ++i)
        unpositioned.push_back(PdfLexoraTextLine::FromText("North 11 21 31 41"));
    EXPECT_TRUE(Detector().DetectTables(unpositioned).empty());
}

TEST(PdfLexoraWordGridTableDetectorTest, WindowTestsAndTrims)
{
    const PdfLexoraTextLinePtr cells = TableLine({"North@10", "11@100", "21@180", "31@260", "41@340"}, 700);
    const PdfLexoraTextLinePtr prose = TableLine({Sentence + "@10"}, 700);
    EXPECT_TRUE(Detector::CanStartGridWindow(*cells));
    EXPECT_TRUE(Detector::CanStartFlattenedGridWindow(*cells));
    EXPECT_FALSE(Detector::CanStartGridWindow(*prose));
    // Five tokens, but the gaps between them are single spaces of 5 points, too narrow to separate
    // cells.
    EXPECT_FALSE(Detector::CanStartFlattenedGridWindow(*TableLine({"a b c d e@10"}, 700)));  // no wide gaps

    // The accepted label has three words, lies 30 points above the grid line and overlaps it. The
    // refusals below take these away in turn: two words only, a distance of 100 points, and a
    // start at 400 when the last cell ends at 350.
    const PdfLexoraTextLinePtr label = TableLine({"Sales@10", "by@100", "quarter@180"}, 700 + 30);
    EXPECT_TRUE(Detector::CanAttachLeadingGridLine(*label, *cells));
    EXPECT_FALSE(Detector::CanAttachLeadingGridLine(*TableLine({"Sales@10", "by@100"}, 730), *cells));
    EXPECT_FALSE(Detector::CanAttachLeadingGridLine(*TableLine({"Sales@10", "by@100", "quarter@180"}, 800), *cells));
    EXPECT_FALSE(Detector::CanAttachLeadingGridLine(*TableLine({"Sales by quarter@400"}, 730), *cells));

    PdfLexoraTextLineList window = TableLines(QuarterRows(4), 700);
    window.push_back(TableLine({"Note@10"}, 600));
    window.push_back(prose);
    EXPECT_EQ(Detector::TrimNonGridTail(window).size(), 5u);  // never below five lines
    // Now six grid lines stand before the note and the sentence. A result of six shows that
    // trimming stops at the first grid line it meets from the end, and does not run on down to the
    // minimum of five.
    window.insert(window.begin(), TableLines(QuarterRows(1), 720).back());
    EXPECT_EQ(Detector::TrimNonGridTail(window).size(), 6u);

    // One strong paragraph line in six is tolerated, two are a prose block.
    PdfLexoraTextLineList block = TableLines(QuarterRows(5), 700);
    block[2] = prose;
    EXPECT_FALSE(Detector::ContainsProseBlock(block));
    block[3] = prose;
    EXPECT_TRUE(Detector::ContainsProseBlock(block));

    // A far gap to a line without cell gaps ends a flattened window.
    PdfLexoraTextLineList spaced = TableLines(QuarterRows(5), 700);
    spaced.push_back(TableLine({"Later text@10"}, 400));
    // This line would fit the grid, but it lies beyond the gap. The window is cut at the gap and
    // not resumed, so it goes together with the text line above it.
    spaced.push_back(TableLine({"North@10", "11@100", "21@180", "31@260", "41@340"}, 386));
    EXPECT_EQ(Detector::TrimAtProseBoundary(spaced).size(), 6u);
}

TEST(PdfLexoraWordGridTableDetectorTest, GridTableGrowsUpwardOverCloseLeadingLines)
{
    std::vector<QStringList> grid = {{"Sales@10", "by@100", "quarter@180"}, {"in@10", "units@100", "sold@180"}};
    const std::vector<QStringList> body = QuarterRows(6);
    grid.insert(grid.end(), body.begin() + 1, body.end());
    const PdfLexoraTextLineList lines = TableLines(grid, 700, 16);
    // The cell text "a" occurs in none of the lines; what ties this table to them is its range, 2
    // to 7.
    const PdfLexoraTablePtr found = GridTable({{"a"}}, 0, 2, 7);
    const std::optional<Detector::ScoredTable> expanded = Detector().TryExpandTableUpward(lines, *found);
    // Reading an empty optional is undefined, so the test has to stop here if nothing was
    // expanded.
    ASSERT_TRUE(expanded.has_value());
    EXPECT_EQ(expanded->Table->StartLineIndex(), 0);
    EXPECT_EQ(expanded->Table->EndLineIndex(), 7);
    EXPECT_FALSE(Detector().TryExpandTableUpward(lines, *GridTable({{"a"}}, 0, 0, 7)).has_value());
}

TEST(PdfLexoraWordGridTableDetectorTest, DenseStructuralRunOfNumberLines)
{
    std::vector<QStringList> grid;
    for (int i = 0; i < 6; ++i) {
        QStringList items;
        // The digit before the point names the column and the one after it the row, so "3.5"
        // belongs to the third column of the sixth line. Columns are 60 points apart and values 15
        // wide, which leaves gaps of 45.
        for (int k = 0; k < 7; ++k)
            items.append(QStringLiteral("%1.%2@%3").arg(k + 1).arg(i).arg(10 + 60 * k));
        grid.push_back(items);
    }
    PdfLexoraTextLineList lines = TableLines(grid, 700);
    // Placed in front, the sentence shifts the number lines to 1 to 6. The run must begin after
    // it, and the reported range must still count from the start of the page.
    lines.insert(lines.begin(), TableLine({Sentence + "@10"}, 714));
    const PdfLexoraTableList tables = Detector().DetectDenseStructuralRows(lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 1);
    EXPECT_EQ(tables[0]->EndLineIndex(), 6);
    ASSERT_EQ(tables[0]->Rows().size(), 6u);
    // The first line of the run becomes the header although it holds numbers like the rest.
    EXPECT_TRUE(tables[0]->Rows()[0].IsHeader());
    EXPECT_EQ(Dump(tables[0]->Rows()[5]), "B [1.5] [2.5] [3.5] [4.5] [5.5] [6.5] [7.5]");

    // A line ending in sentence punctuation neither starts nor continues the run.
    EXPECT_FALSE(Detector::CanStartDenseStructuralRegion(*TableLine({"1.0 2.0 3.0 4.0 5.0 total:@10"}, 700)));
    EXPECT_TRUE(Detector::CanStartDenseStructuralRegion(*lines[1]));
}

TEST(PdfLexoraWordGridTableDetectorTest, HeaderSeededDenseTable)
{
    std::vector<QStringList> grid = {{"Station@10", "Jan@80", "Feb@140", "Mar@200", "Apr@260", "May@320"}};
    for (int i = 0; i < 5; ++i) {
        QStringList items = {QStringLiteral("S-%1@10").arg(i)};
        // The values start at 80 and step by 60, exactly under the month names, so each body
        // column lines up with a header word.
        for (int k = 0; k < 5; ++k)
            items.append(QStringLiteral("%1.%2@%3").arg(k + 2).arg(i).arg(80 + 60 * k));
        grid.push_back(items);
    }
    const PdfLexoraTableList tables = Detector().DetectHeaderSeededDenseTables(TableLines(grid, 700));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 0-5\n"
                               "H [Station] [Jan] [Feb] [Mar] [Apr] [May]\n"
                               "B [S-0] [2.0] [3.0] [4.0] [5.0] [6.0]\n"
                               "B [S-1] [2.1] [3.1] [4.1] [5.1] [6.1]\n"
                               "B [S-2] [2.2] [3.2] [4.2] [5.2] [6.2]\n"
                               "B [S-3] [2.3] [3.3] [4.3] [5.3] [6.3]\n"
                               "B [S-4] [2.4] [3.4] [4.4] [5.4] [6.4]");
    // Four lines from the header on are too few.
    grid.pop_back();
    grid.pop_back();
    EXPECT_TRUE(Detector().DetectHeaderSeededDenseTables(TableLines(grid, 700)).empty());
}

TEST(PdfLexoraWordGridTableDetectorTest, ContinuationAwareTableKeepsWrappedLinesInTheirRow)
{
    std::vector<QStringList> grid = {{"Part@10", "Description@70", "Qty@180", "Price@240", "Total@300", "Code@360"}};
    for (int i = 0; i < 4; ++i) {
        grid.push_back({QStringLiteral("P-%1@10").arg(i), "Bolt@70", QStringLiteral("%1@180").arg(10 + i),
                        QStringLiteral("3.%1@240").arg(i), QStringLiteral("4%1.00@300").arg(i),
                        QStringLiteral("X%1@360").arg(i)});
        if (i == 1)
            grid.push_back({"zinc steel@70"});
    }
    const PdfLexoraTableList tables = Detector().DetectContinuationAwareDenseTables(TableLines(grid, 700));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 0-5\n"
                               "H [Part] [Description] [Qty] [Price] [Total] [Code]\n"
                               "B [P-0] [Bolt] [10] [3.0] [40.00] [X0]\n"
                               "B [P-1] [Bolt zinc steel] [11] [3.1] [41.00] [X1]\n"
                               "B [P-2] [Bolt] [12] [3.2] [42.00] [X2]\n"
                               "B [P-3] [Bolt] [13] [3.3] [43.00] [X3]");
}

TEST(PdfLexoraWordGridTableDetectorTest, UnitColumnUnderAHeaderJoinsItsNumbers)
{
    const auto rows = GridRows({{"Item", "Weight", "", "Price"},
                                {"Bolt", "12", "kg", "3.50"},
                                {"Nut", "4", "kg", "1.20"},
                                {"Pin", "7", "kg", "0.80"}},
                               1);
    // The unit column has an empty header, so its cells join the column to the left and four
    // columns become three. The header cell itself gains nothing, not even a trailing space.
    EXPECT_EQ(Dump(Detector::MergeHeaderAnchoredValueFragments(rows)),
              "H [Item] [Weight] [Price]\nB [Bolt] [12 kg] [3.50]\nB [Nut] [4 kg] [1.20]\nB [Pin] [7 kg] [0.80]");
    // Without a header row nothing is merged by this repair.
    const auto headless = GridRows({{"Bolt", "12", "kg"}, {"Nut", "4", "kg"}, {"Pin", "7", "kg"}});
    EXPECT_EQ(Dump(Detector::MergeHeaderAnchoredValueFragments(headless)), Dump(headless));
    // A companion column that no header names joins its value column.
    EXPECT_EQ(Dump(Detector::MergeStructuralCompanionColumns(headless)),
              "B [Bolt] [12 kg]\nB [Nut] [4 kg]\nB [Pin] [7 kg]");
    // Here "Unit" names the column, which makes it a column of its own, and the numbers and units
    // stay apart.
    const auto named = GridRows({{"Item", "Weight", "Unit"}, {"Bolt", "12", "kg"}, {"Nut", "4", "kg"}}, 1);
    EXPECT_EQ(Dump(Detector::MergeStructuralCompanionColumns(named)), Dump(named));
}

TEST(PdfLexoraWordGridTableDetectorTest, EmptySpacerColumnsAndCellJoins)
{
    // A cell of blanks counts as empty. The column goes because no row has text in it, the header
    // included.
    EXPECT_EQ(Dump(Detector::RemoveEmptySpacerColumns(GridRows({{"a", "", "b"}, {"c", " ", "d"}}, 1))),
              "H [a] [b]\nB [c] [d]");
    const auto full = GridRows({{"a", "b"}});
    EXPECT_EQ(Dump(Detector::RemoveEmptySpacerColumns(full)), Dump(full));
    // If every column is empty, the rows come back as they were; removing all columns would leave
    // rows without cells.
    const auto empty = GridRows({{"", ""}});
    EXPECT_EQ(Dump(Detector::RemoveEmptySpacerColumns(empty)), Dump(empty));
    EXPECT_TRUE(Detector::RemoveEmptySpacerColumns({}).empty());

    // Both parts are trimmed and joined by one space, and a part without text adds no space.
    EXPECT_EQ(Detector::JoinCellText("12 ", " kg"), "12 kg");
    EXPECT_EQ(Detector::JoinCellText(" ", "kg"), "kg");
    EXPECT_EQ(Detector::JoinCellText("12", ""), "12");
    const std::vector<PdfLexoraTableCell> cells = {GridCell("12{c2}"), GridCell("~"), GridCell("kg"), GridCell("")};
    // Merged cells keep the spans and the covered flag of the cell they join; a merged first
    // cell has nothing to join and goes.
    EXPECT_EQ(Dump(PdfLexoraTableRow(Detector::MergeCompanionCells(cells, {1, 3}), false)), "B [12{c2}] [kg]");
    // The indices refer to the row before merging. Cell 3 follows cell 2, which is itself merged,
    // so both end up in cell 1, the nearest cell to the left that stays.
    EXPECT_EQ(Dump(PdfLexoraTableRow(Detector::MergeCompanionCells(cells, {2, 3}), false)), "B [12{c2}] [~kg]");
    // The text "12" and its span disappear with the first cell; they are not passed on to the cell
    // on the right.
    EXPECT_EQ(Dump(PdfLexoraTableRow(Detector::MergeCompanionCells(cells, {0}), false)), "B [~] [kg] []");
}

} // namespace
} // namespace qzo
