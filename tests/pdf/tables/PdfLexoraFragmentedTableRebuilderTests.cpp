/*
 * Checks how a table that was read with one row per text line is folded into one row per record,
 * and when such a table is refused. The first two tests share a synthetic page that holds the same
 * content twice, as positioned lines and as the grid those lines were split into, because the
 * rebuild needs both. The other tests call the static steps directly on small grids: grouping
 * fragment rows around anchors, mending rebuilt rows, and judging whether the result is enough of
 * an improvement.
 */
#include "pdf/tables/PdfLexoraFragmentedTableRebuilder.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace test;
using Rebuilder = PdfLexoraFragmentedTableRebuilder;

// One header line, then four records of three lines: a wrapped description line above and
// below the line with the figures. The table has one row per line.
struct WrappedPage
{
    PdfLexoraTextLineList Lines;
    std::vector<QStringList> Grid;
};

WrappedPage WrappedRecords()
{
    const QStringList names{"Pump", "Valve", "Filter", "Gauge"};
    const QStringList finishes{"sealed", "coated", "lined", "tested"};
    WrappedPage page;
    std::vector<QStringList> lines{{"Item@60", "Detail@160", "Count@260", "Price@360", "Total@460"}};
    page.Grid.push_back({"Item", "Detail", "Count", "Price", "Total"});
    // The cells follow from i, so for i = 1 the count is 3, the price 110 and the total 330, with
    // "3-stage" above and "coated" below. Apart from "steel" the values differ between records, so
    // a line merged into the wrong record shows up in the dump.
    for (int i = 0; i < 4; ++i) {
        const QString count = QString::number(i + 2);
        const QString price = QString::number(100 + 10 * i);
        const QString total = QString::number((i + 2) * (100 + 10 * i));
        const QString stage = QStringLiteral("%1-stage").arg(i + 2);
        lines.push_back({stage + "@160"});
        lines.push_back({names[i] + "@60", "steel@160", count + "@260", price + "@360", total + "@460"});
        lines.push_back({finishes[i] + "@160"});
        // Grid rows have to be pushed in the same order as the lines above, since the tables built
        // from this page pair row n with line n. That gives 1 + 4 * 3 = 13 of each, indexes 0 to
        // 12.
        page.Grid.push_back({"", stage, "", "", ""});
        page.Grid.push_back({names[i], "steel", count, price, total});
        page.Grid.push_back({"", finishes[i], "", "", ""});
    }
    page.Lines = TableLines(lines, 700, 14);
    return page;
}

Rebuilder MakeRebuilder()
{
    return Rebuilder(std::make_shared<PdfLexoraTableCellAssigner>());
}

TEST(PdfLexoraFragmentedTableRebuilderTest, WrappedRecordsBecomeOneRowEach)
{
    const WrappedPage page = WrappedRecords();
    const PdfLexoraTablePtr table = GridTable(page.Grid, 1, 0, 12);
    PdfLexoraTablePtr rebuilt;
    ASSERT_TRUE(MakeRebuilder().TryRebuild(page.Lines, table, rebuilt));
    // The three detail pieces join in line order, while the figures, found on the middle line
    // only, pass through as they are. 13 rows become 5, yet the line range stays 0-12 because the
    // table still covers the same lines.
    EXPECT_EQ(Dump(rebuilt), "lines 0-12\n"
                             "H [Item] [Detail] [Count] [Price] [Total]\n"
                             "B [Pump] [2-stage steel sealed] [2] [100] [200]\n"
                             "B [Valve] [3-stage steel coated] [3] [110] [330]\n"
                             "B [Filter] [4-stage steel lined] [4] [120] [480]\n"
                             "B [Gauge] [5-stage steel tested] [5] [130] [650]");
    // The batch call returns one table per input, in input order: a table that cannot be rebuilt
    // keeps its place and content instead of being dropped.
    const PdfLexoraTableList all = MakeRebuilder().RebuildTables(page.Lines, {table, GridTable({{"a"}}, 0, 0, 0)});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(Dump(all[0]), Dump(rebuilt));
    EXPECT_EQ(Dump(all[1]), "lines 0-0\nB [a]");
}

TEST(PdfLexoraFragmentedTableRebuilderTest, TablesThatDoNotQualifyAreLeftAlone)
{
    const WrappedPage page = WrappedRecords();
    std::vector<QStringList> spanned = page.Grid;
    spanned[0] = {"Item", "Detail{c2}", "~", "Price", "Total"};
    const std::vector<QStringList> eightRows(page.Grid.begin(), page.Grid.begin() + 8);
    // The first record's three lines already read as one row: rows are no longer the lines.
    std::vector<QStringList> joinedFirst = page.Grid;
    joinedFirst.erase(joinedFirst.begin() + 1, joinedFirst.begin() + 4);
    joinedFirst.insert(joinedFirst.begin() + 1, {"Pump", "2-stage steel sealed", "2", "100", "200"});
    // A table taken from rulings keeps its rows: its frame, not its words, made them.
    const PdfLexoraTablePtr fromRulings = GridTable(page.Grid, 1, 0, 12);
    // Same rows and line range as the table the first test rebuilds, so only the last argument can
    // account for the refusal.
    const PdfLexoraTablePtr framed =
        PdfLexoraTable::Create(fromRulings->Rows(), fromRulings->StartLineIndex(), fromRulings->EndLineIndex(), true);
    // The two unchanged grids differ from the rebuildable table in their range alone: 0 to 10
    // gives 11 lines for 13 rows, and 5 to 17 gives 13 but runs past the page's last index, 12.
    for (const PdfLexoraTablePtr& table : {GridTable(spanned, 1, 0, 12), GridTable(eightRows, 1, 0, 7),
                                           GridTable(page.Grid, 1, 0, 10), GridTable(page.Grid, 1, 5, 17), framed,
                                           GridTable(joinedFirst, 1, 0, 12)}) {
        // Starts out non-null, so the null check below proves that a refusal clears the output.
        PdfLexoraTablePtr rebuilt = table;
        EXPECT_FALSE(MakeRebuilder().TryRebuild(page.Lines, table, rebuilt)) << Dump(table);
        EXPECT_EQ(rebuilt, nullptr);
    }
}

TEST(PdfLexoraFragmentedTableRebuilderTest, FragmentRowsSplitBetweenNeighbouringAnchors)
{
    // Anchors at rows 2 and 6: of the three rows between them the first goes up, the other two
    // down; the single row before the first anchor joins it.
    std::vector<QStringList> grid{{"Item", "Detail", "Count", "Price", "Total"}};
    const QStringList anchor{"Pump", "steel", "2", "100", "200"};
    const QStringList fragment{"", "wrapped 1", "", "", ""};
    for (const QStringList& row : {fragment, anchor, fragment, fragment, fragment, anchor, fragment})
        grid.push_back(row);
    const auto groups = Rebuilder::TryBuildFragmentGroups(GridRows(grid, 1));
    ASSERT_TRUE(groups.has_value());
    EXPECT_EQ(groups->HeaderRowCount, 1);
    ASSERT_EQ(groups->Groups.size(), 2u);
    // Members are row indexes counted from the header row, so the first body row is 1. Row 7,
    // after the last anchor, has only anchor 6 to join.
    EXPECT_EQ(groups->Groups[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(groups->Groups[1], (std::vector<int>{4, 5, 6, 7}));
    // Anchors next to each other everywhere give nothing to rebuild.
    std::vector<QStringList> dense{grid[0], anchor, fragment, anchor, fragment, anchor, anchor};
    EXPECT_FALSE(Rebuilder::TryBuildFragmentGroups(GridRows(dense, 1)).has_value());
}

TEST(PdfLexoraFragmentedTableRebuilderTest, RebuiltRowsMendHeaderFragmentsAndUnits)
{
    // "Cross-" takes its continuation without a space, and "total" climbs from the body cell into
    // the header, leaving 45. "USD 12" is turned round, and "MW" moves left to the bare 450, but
    // "kg 12" stays as it is.
    const auto rows = Rebuilder::NormalizeRebuiltRows(GridRows({{"Amount", "Cross-", "Value", "Load", "Site"},
                                                                {"paid", "border", "", "", ""},
                                                                {"USD 12", "kg 12", "total 45", "450", "MW 120"}},
                                                               2),
                                                      5);
    EXPECT_EQ(Dump(rows), "H [Amount paid] [Cross-border] [Value total] [Load] [Site]\n"
                          "B [12 USD] [kg 12] [45] [450 MW] [120]");
}

TEST(PdfLexoraFragmentedTableRebuilderTest, ImprovementNeedsFewerFullerRows)
{
    std::vector<QStringList> input{{"A", "B", "C", "D"}};
    for (int i = 0; i < 20; ++i)
        input.push_back({"x", "", "", ""});
    // Both candidates fill all four cells of each body row, against one in the input, so the row
    // count alone decides: 17 rows in place of 20 are too many, 16 are few enough.
    std::vector<QStringList> merged17{{"A", "B", "C", "D"}};
    std::vector<QStringList> merged16{{"A", "B", "C", "D"}};
    for (int i = 0; i < 17; ++i)
        merged17.push_back({"x", "1", "2", "3"});
    for (int i = 0; i < 16; ++i)
        merged16.push_back({"x", "1", "2", "3"});
    const auto table = GridTable(input, 1, 0, 20);
    EXPECT_FALSE(Rebuilder::IsMeaningfulImprovement(*table, *GridTable(merged17, 1, 0, 20)));
    EXPECT_TRUE(Rebuilder::IsMeaningfulImprovement(*table, *GridTable(merged16, 1, 0, 20)));
}

} // namespace
} // namespace qzo
