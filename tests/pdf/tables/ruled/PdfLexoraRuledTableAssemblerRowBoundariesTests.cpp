#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"
#include "tables/TableKit.h"
#include "tables/grid/RulingFixtures.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;
using Assembler = PdfLexoraRuledTableAssembler;

// Columns from x 50 to 450, 100 wide, ruled at every given y.
PdfLexoraTableGrid FourColumns(std::vector<double> ys, std::vector<double> ruledYs)
{
    PdfLexoraTableGrid grid;
    grid.XBoundaries = {50, 150, 250, 350, 450};
    grid.YBoundaries = std::move(ys);
    for (double y : ruledYs)
        grid.HorizontalRulings.push_back(H(y, 50, 450));
    for (double x : grid.XBoundaries)
        grid.VerticalRulings.push_back(V(x, grid.Bottom(), grid.Top()));
    return grid;
}

std::string Rows(const PdfLexoraTableGrid& grid)
{
    return Describe(grid.YBoundaries) + " | " + Describe(grid.SyntheticYBoundaries);
}

TEST(PdfLexoraRuledTableAssemblerRowBoundariesTest, LogicalPassSplitsBandsHoldingTwoRecords)
{
    const PdfLexoraTableGrid grid = FourColumns({700, 660, 620}, {700, 660, 620});
    struct Case { const char* name; std::vector<QStringList> band; std::string expected; };
    const Case cases[] = {
        {"two records", {{"North@60", "12@160", "15@260", "20@360"}, {"South@60", "9@160", "11@260", "30@360"}},
         "700 682.5 660 620 | 682.5"},
        {"a wrapped label", {{"Long@60", "12@160", "15@260", "20@360"}, {"label@60"}}, "700 660 620 | "},
        {"a year under each month",
         {{"Due@60", "March@160", "June@260", "May@360"}, {"Paid@60", "2024@160", "2025@260", "2026@360"}},
         "700 660 620 | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfLexoraTextLineList lines = TableLines(c.band, 685, 17);
        lines.push_back(TableLine({"West@60", "1@160", "2@260", "3@360"}, 640));
        EXPECT_EQ(Rows(Assembler::RefineLogicalRowBoundaries(grid, lines)), c.expected);
    }
    const PdfLexoraTableGrid oneColumn{{50, 450}, {700, 660}, {}, {}, {}, {}};
    const auto lines = TableLines({{"a@60", "1@160"}, {"b@60", "2@160"}}, 685, 17);
    EXPECT_EQ(Rows(Assembler::RefineLogicalRowBoundaries(oneColumn, lines)), "700 660 | ");
}

TEST(PdfLexoraRuledTableAssemblerRowBoundariesTest, InferredBoundaryNeverDoublesADrawnOne)
{
    // Two records whose boxes overlap: the boundary goes between their baselines, at 682.5.
    const auto lines = TableLines({{"North@60", "12@160", "15@260", "20@360"}, {"South@60", "9@160", "11@260", "30@360"}},
                                  685, 5);
    EXPECT_EQ(Rows(Assembler::RefineLogicalRowBoundaries(FourColumns({700, 660}, {700, 660}), lines)),
              "700 682.5 660 | 682.5");
    EXPECT_EQ(Rows(Assembler::RefineLogicalRowBoundaries(FourColumns({700, 684, 660}, {700, 684, 660}), lines)),
              "700 684 660 | ");
}

TEST(PdfLexoraRuledTableAssemblerRowBoundariesTest, SemanticPassSplitsNarrowRecordsOfWideGrids)
{
    PdfLexoraTableGrid grid;
    grid.XBoundaries = {50, 150, 250, 350, 450, 550, 650, 750, 850};
    grid.YBoundaries = {700, 660};
    const auto lines = TableLines({{"10@60", "20@160"}, {"11@60", "21@160"}}, 685, 17);
    EXPECT_EQ(Rows(Assembler::RefineLogicalRowBoundaries(grid, lines)), "700 660 | ");
    EXPECT_EQ(Rows(Assembler::RefineSemanticRowBoundaries(grid, lines)), "700 682.5 660 | 682.5");
}

TEST(PdfLexoraRuledTableAssemblerRowBoundariesTest, ProfilesFollowTheVisualLinesOfABand)
{
    const PdfLexoraTableGrid grid = FourColumns({700, 660}, {700, 660});
    const auto lines = TableLines({{"North east@60", "12@160"}, {"South@60", "9@160", "x@260"}}, 685, 17);
    const auto profiles = Assembler::GetLogicalRowProfiles(grid, lines, 700, 660, 12);
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].Columns, (Assembler::ColumnIndexList{0, 1}));
    EXPECT_EQ(profiles[0].GetColumnText(0), QStringLiteral("North east"));
    EXPECT_EQ(profiles[0].GetColumnText(3), QString());
    EXPECT_DOUBLE_EQ(profiles[0].MeanLineY, 685);
    EXPECT_DOUBLE_EQ(profiles[0].Top, 697);
    EXPECT_EQ(profiles[0].WordCount, 3);
    EXPECT_EQ(profiles[0].ValueWordCount, 1);
    EXPECT_EQ(profiles[1].Columns, (Assembler::ColumnIndexList{0, 1, 2}));
}

TEST(PdfLexoraRuledTableAssemblerRowBoundariesTest, DependentTextPairsCompleteTheTextAbove)
{
    struct Case { const char* upper; const char* lower; bool expected; };
    const Case cases[] = {
        {"March", "2024", true},   {"Weight 12.5", "kg", true}, {"March", "20245", false},
        {"Total", "Amount", false}, {"12", "13", false},         {"March", "2024 and more", false},
        {"", "2024", false},       {"(May)", "(2024)", true},
        {"mass", "length", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.upper) + " / " + c.lower);
        EXPECT_EQ(Assembler::LooksLikeDependentTextPair(QString::fromUtf8(c.upper), QString::fromUtf8(c.lower)),
                  c.expected);
    }
    Assembler::LogicalRowProfile upper;
    upper.Columns = {0, 1, 2};
    upper.TextByColumn = {{0, QStringLiteral("March")}, {1, QStringLiteral("12")}, {2, QStringLiteral("x")}};
    Assembler::LogicalRowProfile lower;
    lower.Columns = {0, 1};
    lower.TextByColumn = {{0, QStringLiteral("2024")}, {1, QStringLiteral("15")}};
    EXPECT_DOUBLE_EQ(Assembler::CalculateHorizontalContinuationPenalty(upper, lower), 0.5);
}

TEST(PdfLexoraRuledTableAssemblerRowBoundariesTest, WeakInferredBoundariesCollapseUnlessARuleBacksThem)
{
    const auto withSynthetic = [](PdfLexoraTableGrid grid, std::vector<double> synthetic) {
        grid.SyntheticYBoundaries = std::move(synthetic);
        return grid;
    };
    const auto lines = TableLines({{"Alpha@60", "12@160", "15@260", "20@360"}, {"2024@60"}, {"2025@60"}}, 688, 13);
    struct Case { const char* name; PdfLexoraTableGrid grid; std::string expected; };
    const Case cases[] = {
        {"a continuation under a record", withSynthetic(FourColumns({700, 685, 660}, {700, 660}), {685}),
         "700 660 | "},
        {"a long rule backs the boundary", withSynthetic(FourColumns({700, 685, 660}, {700, 685, 660}), {685}),
         "700 685 660 | 685"},
        {"a ruled boundary is not inferred", FourColumns({700, 685, 660}, {700, 660}), "700 685 660 | "},
        {"two neighbours go together", withSynthetic(FourColumns({700, 685, 672, 660}, {700, 660}), {685, 672}),
         "700 660 | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rows(Assembler::CollapseWeakSemanticRowBoundaries(c.grid, lines)), c.expected);
    }

    PdfLexoraTableGrid shortRule = withSynthetic(FourColumns({700, 685, 660}, {700, 660}), {685});
    shortRule.HorizontalRulings.push_back(H(685, 50, 97));
    EXPECT_FALSE(Assembler::HasPhysicalHorizontalBoundary(shortRule, 685));
    shortRule.HorizontalRulings.push_back(H(686, 50, 362));
    EXPECT_TRUE(Assembler::HasPhysicalHorizontalBoundary(shortRule, 685));
}

TEST(PdfLexoraRuledTableAssemblerRowBoundariesTest, CollapseNeedsAFewColumnsSharedWithTheRowAbove)
{
    using Profile = Assembler::RowOccupancyProfile;
    struct Case { const char* name; Profile upper; Profile lower; bool expected; };
    const Case cases[] = {
        {"one shared column", {{0, 1, 2, 3}, 3}, {{0}, 0}, true},
        {"no values on either row", {{0, 1, 2, 3}, 0}, {{0}, 0}, false},
        {"a column of its own", {{0, 1, 2, 3}, 3}, {{4}, 1}, false},
        {"too many columns below", {{0, 1, 2, 3, 4, 5}, 3}, {{0, 1, 2, 3, 4}, 1}, false},
        {"empty upper row", {{}, 3}, {{0}, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Assembler::ShouldCollapseSemanticBoundary(c.upper, c.lower, 8), c.expected);
    }
}

// Two columns ruled from x 50 to 450 (the second from 150), a rule under the header at 680 and
// none between the body's rows: the frame of a table of options or of a glossary.
PdfLexoraTableGrid FramedTwoColumns()
{
    PdfLexoraTableGrid grid;
    grid.XBoundaries = {50, 150, 450};
    grid.YBoundaries = {700, 680, 560};
    for (double y : grid.YBoundaries)
        grid.HorizontalRulings.push_back(H(y, 50, 450));
    for (double x : grid.XBoundaries)
        grid.VerticalRulings.push_back(V(x, 560, 700));
    return grid;
}

// The rows of a frame without row rules come from its lines: each line starts a row unless it
// goes on with the cells above it, which the letter it starts with never decides.
TEST(PdfLexoraRuledTableAssemblerRowBoundariesTest, RowsOfAFrameWithoutRowRulesComeFromItsLines)
{
    // 57 characters from x 154 end at 439: the next word of 7 characters no longer fits before
    // the cell's padding at 446, so the text went on on the next line.
    const QString filled = QStringLiteral("An area outside the breakwater where ships wait as set in");
    struct Case { const char* name; std::vector<QStringList> body; std::string expected; };
    const Case cases[] = {
        {"one-line options", {{"quiet@54", "print nothing but errors@154"}, {"verbose@54", "describe each step@154"},
                              {"force@54", "overwrite files that exist@154"}, {"dry-run@54", "Show what would be done@154"}},
         "700 680 665.5 650.5 635.5 560 | 665.5 650.5 635.5"},
        {"a definition wrapped onto a capital", {{"Anchorage@54", filled + "@154"}, {"Section 4 of the by-laws.@154"},
                                                 {"Slipway@54", "A ramp for small boats.@154"}},
         "700 680 650.5 560 | 650.5"},
        {"a definition wrapped onto a small letter", {{"Anchorage@54", filled + "@154"}, {"section 4 of the by-laws.@154"},
                                                      {"Slipway@54", "A ramp for small boats.@154"}},
         "700 680 650.5 560 | 650.5"},
        {"a short line is no wrap", {{"Berth@54", "A place to moor@154"}, {"Ramp@54", "Hauling out@154"}},
         "700 680 665.5 560 | 665.5"},
    };
    const PdfLexoraTableGrid grid = FramedTwoColumns();
    ASSERT_TRUE(Assembler::HasRuledColumnsWithoutRowRules(grid));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfLexoraTextLineList lines{TableLine({"Option@54", "Effect@154"}, 686)};
        for (const PdfLexoraTextLinePtr& line : TableLines(c.body, 667, 15))
            lines.push_back(line);
        EXPECT_EQ(Rows(Assembler::SplitUnruledBandsAtLines(grid, lines)), c.expected);
    }
    EXPECT_FALSE(Assembler::HasRuledColumnsWithoutRowRules(FourColumns({700, 680, 660, 640, 620}, {700, 680, 660, 640, 620})));
    // A rule under a group header over two of the columns parts header rows, not body rows.
    PdfLexoraTableGrid grouped = FourColumns({700, 690, 680, 560}, {700, 680, 560});
    grouped.HorizontalRulings.push_back(H(690, 150, 350));
    EXPECT_TRUE(Assembler::HasRuledColumnsWithoutRowRules(grouped));
}

// Rows set a little further apart than the lines inside them: a line at the band's line pitch stays
// in its row though it fills neither its cell nor the row's first cell, and a line at the row pitch
// starts a row. A group rule over some columns parts header rows only: the header's lines under it
// are no rows of their own.
TEST(PdfLexoraRuledTableAssemblerRowBoundariesTest, FrameRowsFollowTheLineAndRowPitch)
{
    struct Line { QStringList items; double baseline; };
    const auto linesOf = [](const std::vector<Line>& set) {
        PdfLexoraTextLineList lines;
        for (const Line& line : set)
            lines.push_back(TableLine(line.items, line.baseline));
        return lines;
    };
    // Lines 11.3 apart inside a row, rows 14 apart: the cells' padding parts the rows.
    const PdfLexoraTextLineList padded = linesOf({{{"Option@54", "Effect@154"}, 686},
                                                  {{"quiet@54", "print nothing@154"}, 667},
                                                  {{"but errors@154"}, 655.7},
                                                  {{"verbose@54", "describe@154"}, 641.7},
                                                  {{"each step@154"}, 630.4},
                                                  {{"force@54", "overwrite@154"}, 616.4}});
    EXPECT_EQ(Rows(Assembler::SplitUnruledBandsAtLines(FramedTwoColumns(), padded)),
              "700 680 654.7 629.4 560 | 654.7 629.4");

    PdfLexoraTableGrid grouped = FourColumns({700, 685, 650, 560}, {700, 650, 560});
    grouped.HorizontalRulings.push_back(H(685, 150, 350));
    const PdfLexoraTextLineList header = linesOf({{{"Budget year@160"}, 690},
                                                  {{"Site@60", "Min@160", "Max@260", "Share@360"}, 673},
                                                  {{"(%)@360"}, 661},
                                                  {{"North@60", "12@160", "15@260", "Good@360"}, 637},
                                                  {{"South@60", "9@160", "11@260", "Poor@360"}, 623}});
    EXPECT_EQ(Rows(Assembler::SplitUnruledBandsAtLines(grouped, header)), "700 685 650 636 560 | 636");
}

// Inside a ruled band, a line goes on with the record above when it wraps out of the cells above
// it, or when it leaves the record's first cell empty and holds no figure; a record under it,
// whatever letter it starts with, is split off.
TEST(PdfLexoraRuledTableAssemblerRowBoundariesTest, LogicalPassKeepsTheLinesOfARecordTogether)
{
    const PdfLexoraTableGrid grid = FramedTwoColumns();
    const std::vector<QStringList> band{{"Pilotage@54", "Guidance of a vessel through a channel@154"},
                                        {"Who knows the local waters@154"}, {"Longer than seventy metres.@154"},
                                        {"Tonnage@54", "The carrying capacity of a vessel.@154"},
                                        {"Towage@54", "Pulling a ship by a tug.@154"}};
    EXPECT_EQ(Rows(Assembler::RefineLogicalRowBoundaries(grid, TableLines(band, 667, 15))), "700 680 620.5 560 | 620.5");
}

} // namespace
} // namespace qzo
