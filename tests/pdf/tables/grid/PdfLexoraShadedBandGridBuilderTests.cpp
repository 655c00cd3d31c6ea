#include "pdf/tables/PdfLexoraBandedTableGuard.h"
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "pdf/tables/grid/PdfLexoraShadedBandGridBuilder.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableDetector.h"
#include "tables/TableKit.h"
#include "tables/grid/RulingFixtures.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace test;
using Builder = PdfLexoraShadedBandGridBuilder;

// The top and bottom edges of one shaded band, as the ruling extractor gives them.
void AddBand(std::vector<PdfLexoraTableRuling>& rulings, double top, double bottom, double left = 35,
             double right = 300)
{
    for (const double y : {top, bottom}) {
        PdfLexoraTableRuling edge = H(y, left, right);
        edge.IsBandEdge = true;
        rulings.push_back(edge);
    }
}

// A table shaded in alternate rows, without a rule: a caption and the header above the first
// band, band A holding "North" with a wrapped line, "South" on the stretch between the bands,
// band B holding "East" with a wrapped note, "West" as the unshaded last row just under band B,
// and a source note below. Lines lie 16 apart, 3 points from the bands' edges; the wrapped
// lines alone do not tell which row they belong to. `prose` sets a column of running text
// beside the table on the same baselines, as on a page of two columns.
struct ShadedPage
{
    PdfLexoraTextLineList Lines;
    std::vector<PdfLexoraTableRuling> Rulings;
};

ShadedPage ShadedTable(bool prose = false)
{
    ShadedPage page;
    const std::vector<std::pair<QStringList, double>> rows{
        {{"Table 1: Pumping stations by site@40"}, 742},
        {{"Site@40", "Notes@150", "Cost@260"}, 722},
        {{"North@40", "Pumps and@150", "12@260"}, 704},
        {{"depot@40", "South valves@150"}, 688},
        {{"South@40", "Roads@150", "7@260"}, 670},
        {{"East@40", "Lights and@150", "9@260"}, 652},
        {{"poles@150"}, 636},
        {{"West@40", "Paths@150", "3@260"}, 618},
        {{"Source: the works office of the harbour@40"}, 596}};
    for (const auto& [items, baseline] : rows) {
        QStringList line = items;
        if (prose)
            line << QStringLiteral("the harbour board met in spring@340");
        page.Lines.push_back(TableLine(line, baseline));
    }
    AddBand(page.Rulings, 719, 685);
    AddBand(page.Rulings, 667, 633);
    return page;
}

const char* const ShadedTableDump = "lines 1-7\n"
                                    "H [Site] [Notes] [Cost]\n"
                                    "B [North depot] [Pumps and South valves] [12]\n"
                                    "B [South] [Roads] [7]\n"
                                    "B [East] [Lights and poles] [9]\n"
                                    "B [West] [Paths] [3]";

// The bands give the rows, the header just above the first band and the row just under the last
// one belong to the table, the caption and the note stay out.
TEST(PdfLexoraShadedBandGridBuilderTest, BandsAndTheStretchesBetweenThemAreTheRows)
{
    const ShadedPage page = ShadedTable();
    const PdfLexoraTableList ruled = PdfLexoraRuledTableDetector().DetectTables(page.Rulings, page.Lines);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(Dump(ruled[0]), ShadedTableDump);

    const PdfLexoraTableList tables = PdfLexoraTableDetector().DetectTables(page.Rulings, page.Lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), ShadedTableDump);
}

// On a page of two columns the prose beside the table neither joins it nor ends it.
TEST(PdfLexoraShadedBandGridBuilderTest, ProseInTheOtherColumnOfThePageStaysOut)
{
    const ShadedPage page = ShadedTable(true);
    const PdfLexoraTableList ruled = PdfLexoraRuledTableDetector().DetectTables(page.Rulings, page.Lines);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(Dump(ruled[0]), ShadedTableDump);
}

// The short last line of a paragraph over the table, within the first column: set further from
// the header than the lines of a wrapped label lie, or over a shaded header band, it stays out.
TEST(PdfLexoraShadedBandGridBuilderTest, TheLastLineOfAParagraphAboveStaysOut)
{
    ShadedPage page = ShadedTable();
    page.Lines[0] = TableLine({"the harbour@40"}, 744);
    page.Lines.insert(page.Lines.begin(), TableLine({"Works were done in the spring by the board of@40"}, 758));
    const std::string dump = "lines 2-8\n"
                             "H [Site] [Notes] [Cost]\n"
                             "B [North depot] [Pumps and South valves] [12]\n"
                             "B [South] [Roads] [7]\n"
                             "B [East] [Lights and poles] [9]\n"
                             "B [West] [Paths] [3]";
    PdfLexoraTableList ruled = PdfLexoraRuledTableDetector().DetectTables(page.Rulings, page.Lines);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(Dump(ruled[0]), dump);

    std::vector<PdfLexoraTableRuling> shaded;
    AddBand(shaded, 737, 719);
    shaded.insert(shaded.end(), page.Rulings.begin(), page.Rulings.end());
    page.Lines[1] = TableLine({"the harbour@40"}, 740);
    ruled = PdfLexoraRuledTableDetector().DetectTables(shaded, page.Lines);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(Dump(ruled[0]), dump);
}

// Rows of wrapped notes on a narrow column, their lines one per cell and 11 points apart: on the
// stretches between the bands a cell's second line lies beside the next cell's second line as a
// record's would. The bands say each stretch is one row, and so it stays.
TEST(PdfLexoraShadedBandGridBuilderTest, AStretchBetweenBandsIsOneRowHoweverItsLinesLook)
{
    const std::vector<std::pair<QString, double>> cells{
        {"Site@48", 605.0},
        {"Details@150", 605.0},
        {"Market ferry for@48", 589.4},
        {"kerbs@48", 578.2},
        {"Paths cables +2 Bridge@150", 589.4},
        {"lighting monitoring service@150", 578.2},
        {"benches@150", 567.1},
        {"Harbourside@48", 551.5},
        {"heating@48", 540.4},
        {"Members local 7 opening@150", 551.5},
        {"Works@48", 524.7},
        {"Including pipes bridges@150", 524.7},
        {"records health.@150", 513.6},
        {"Grange and@48", 498.0},
        {"shelters@48", 486.9},
        {"Transport costs boilers@150", 498.0},
        {"Highcross mains Moorland@150", 486.9},
        {"Harbourside Harbourside@150", 475.7},
        {"efficiency@150", 464.6},
        {"Coastal major@48", 449.0},
        {"including@48", 437.9},
        {"extended@48", 426.7},
        {"Mains results 7 meters@150", 449.0},
        {"maintenance sewers@150", 437.9},
        {"Highway parks@48", 411.1},
        {"Delayed approved@150", 411.1},
        {"Harbourside surface vehicles@150", 400.0}};
    PdfLexoraTextLineList lines;
    for (const auto& [item, baseline] : cells)
        lines.push_back(TableLine({item}, baseline, 11.0));
    std::vector<PdfLexoraTableRuling> rulings;
    AddBand(rulings, 601, 563, 40, 330);
    AddBand(rulings, 537, 510, 40, 330);
    AddBand(rulings, 462, 423, 40, 330);
    const PdfLexoraTableList ruled = PdfLexoraRuledTableDetector().DetectTables(rulings, lines);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(Dump(ruled[0]),
              "lines 0-26\n"
              "H [Site] [Details]\n"
              "B [Market ferry for kerbs] [Paths cables +2 Bridge lighting monitoring service benches]\n"
              "B [Harbourside heating] [Members local 7 opening]\n"
              "B [Works] [Including pipes bridges records health.]\n"
              "B [Grange and shelters] [Transport costs boilers Highcross mains Moorland Harbourside Harbourside efficiency]\n"
              "B [Coastal major including extended] [Mains results 7 meters maintenance sewers]\n"
              "B [Highway parks] [Delayed approved Harbourside surface vehicles]");
}

// A band whose row leaves the middle figures empty, under a row with a long wrapped label: it
// reads like that row's continuation, yet the band makes it a row of its own.
TEST(PdfLexoraShadedBandGridBuilderTest, ABandWithEmptyCellsContinuesNoRow)
{
    const PdfLexoraTextLineList lines{
        TableLine({"Summary@40", "Units@200", "Amount@250", "Grant@300", "Price@360"}, 722),
        TableLine({"Efficiency paths renewal@40", "50,470@200", "7,329@250", "161,889@300", "17,539@360"}, 704),
        TableLine({"network upgrade major@40"}, 692),
        TableLine({"Market fuel valves tanks@40", "95,659@200", "48,409@250", "232,114@300", "135,782@360"}, 674),
        TableLine({"inspection@40"}, 662),
        TableLine({"Major doors lighting@40", "36,111@200", "241,218@360"}, 644),
        TableLine({"Park pumps@40", "43,173@200", "95,065@250", "58,114@300", "4,403@360"}, 626)};
    std::vector<PdfLexoraTableRuling> rulings;
    AddBand(rulings, 719, 689, 35, 400);
    AddBand(rulings, 659, 641, 35, 400);
    const PdfLexoraTableList ruled = PdfLexoraRuledTableDetector().DetectTables(rulings, lines);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(Dump(ruled[0]), "lines 0-6\n"
                              "H [Summary] [Units] [Amount] [Grant] [Price]\n"
                              "B [Efficiency paths renewal network upgrade major] [50,470] [7,329] [161,889] [17,539]\n"
                              "B [Market fuel valves tanks inspection] [95,659] [48,409] [232,114] [135,782]\n"
                              "B [Major doors lighting] [36,111] [] [] [241,218]\n"
                              "B [Park pumps] [43,173] [95,065] [58,114] [4,403]");
}

// A text table read from the lines of the shaded table, with its columns merged, never takes the
// place of the table the bands give; over a table without bands it is weighed as before.
TEST(PdfLexoraShadedBandGridBuilderTest, ATextTableNeverReplacesTheTableOfTheBands)
{
    const ShadedPage page = ShadedTable();
    const PdfLexoraTableList ruled = PdfLexoraRuledTableDetector().DetectTables(page.Rulings, page.Lines);
    ASSERT_EQ(ruled.size(), 1u);
    const PdfLexoraTableList text{GridTable({{"Site", "Notes Cost"}, {"North depot", "Pumps and South valves 12"},
                                             {"South", "Roads 7"}, {"East", "Lights and poles 9"}, {"West", "Paths 3"}},
                                            1, 1, 7)};
    EXPECT_TRUE(PdfLexoraBandedTableGuard::DropTextTablesOverBands(ruled, text, page.Lines, page.Rulings).empty());
    const std::vector<PdfLexoraTableRuling> drawn{H(734, 35, 300), H(719, 35, 300), H(614, 35, 300)};
    EXPECT_EQ(PdfLexoraBandedTableGuard::DropTextTablesOverBands(ruled, text, page.Lines, drawn).size(), 1u);
}

// A shaded header of two lines: a group label centred over two columns of figures set flush
// right, and under it each column's label centred over its cell, "Summer" well left of its
// figures and within the group label's reach. The columns part where the labels of the lower
// line say, not where the group label ends.
TEST(PdfLexoraShadedBandGridBuilderTest, ALabelOverTwoColumnsInAShadedHeaderPartsNothing)
{
    const PdfLexoraTextLineList lines{
        TableLine({"Site@40", "Budget for the year@222.5", "Result@410"}, 700),
        TableLine({"Spring@185", "Summer@285"}, 684),
        TableLine({"Ministry outfalls@40", "£178,837@215", "-6.2%@370", "yes@410"}, 665),
        TableLine({"Coastal@40", "£95,465@220", "n/a@410"}, 647),
        TableLine({"Council@40", "£53,770@220", "81.4%@370", "On hold@410"}, 629),
        TableLine({"Fund 28@40", "£57,577@220", "28.1%@370", "no@410"}, 611)};
    std::vector<PdfLexoraTableRuling> rulings;
    AddBand(rulings, 716, 680, 35, 460);
    AddBand(rulings, 680, 662, 35, 460);
    AddBand(rulings, 644, 626, 35, 460);
    const std::vector<PdfLexoraTableGrid> grids = Builder().BuildGrids(rulings, lines);
    ASSERT_EQ(grids.size(), 1u);
    const std::vector<double>& x = grids[0].XBoundaries;
    ASSERT_EQ(x.size(), 5u);
    EXPECT_GT(x[1], 125.0);
    EXPECT_LT(x[1], 185.0);
    // Between the figures of "Spring" (ending at 255) and where "Summer" starts.
    EXPECT_GT(x[2], 255.0);
    EXPECT_LT(x[2], 285.0);
    EXPECT_GT(x[3], 395.0);
    EXPECT_LT(x[3], 410.0);
}

// A header of two rows over the bands, above them or as a shaded band of its own: "Budget year"
// centred over the columns of "Actual" and "Planned" (its words over both), a row's gap above
// their labels; "Site" and "Cost" set at the header's foot and "Review date" wrapped at a line's
// leading over both rows. The group label spans its two columns in a row of its own; the other
// labels reach down over both rows, the wrapped one whole.
TEST(PdfLexoraShadedBandGridBuilderTest, AGroupLabelInARowOfItsOwnSpansTheColumnsUnderIt)
{
    const PdfLexoraTextLineList lines{
        TableLine({"Table 2: Works by site@40"}, 740),
        TableLine({"Budget year@177.5"}, 704),
        TableLine({"Review@320"}, 699),
        TableLine({"Site@40", "Actual@150", "Planned@230", "date@320", "Cost@410"}, 686),
        TableLine({"North depot@40", "12,500@150", "14,000@230", "2024-05-01@320", "900@410"}, 665),
        TableLine({"South@40", "8,200@150", "9,100@230", "2023-11-12@320", "450@410"}, 647),
        TableLine({"East quay@40", "3,750@150", "4,000@230", "2025-02-20@320", "120@410"}, 629),
        TableLine({"West@40", "6,010@150", "5,500@230", "2022-07-03@320", "310@410"}, 611)};
    const std::string dump = "lines 1-7\n"
                             "H [Site{r2}] [Budget year{c2}] [~] [Review date{r2}] [Cost{r2}]\n"
                             "H [~] [Actual] [Planned] [~] [~]\n"
                             "B [North depot] [12,500] [14,000] [2024-05-01] [900]\n"
                             "B [South] [8,200] [9,100] [2023-11-12] [450]\n"
                             "B [East quay] [3,750] [4,000] [2025-02-20] [120]\n"
                             "B [West] [6,010] [5,500] [2022-07-03] [310]";
    for (const bool shadedHeader : {false, true}) {
        SCOPED_TRACE(shadedHeader ? "shaded header" : "header above the bands");
        std::vector<PdfLexoraTableRuling> rulings;
        if (shadedHeader)
            AddBand(rulings, 720, 680, 35, 460);
        AddBand(rulings, 680, 662, 35, 460);
        AddBand(rulings, 644, 626, 35, 460);
        ExpectOneRuledTableKeptWhole(rulings, lines, dump);
    }
}

// The bands of a table continued from the page before, with no header over them: the first band
// is a record, though its edge under it is a rule across. Its empty cell leaves no column without
// a header to fold into its neighbour, and the table stands without a header.
TEST(PdfLexoraShadedBandGridBuilderTest, BandsWithNoHeaderOverThemOpenWithARecord)
{
    const PdfLexoraTextLineList lines{TableLine({"North@40", "12@260"}, 704),
                                      TableLine({"depot@40"}, 688),
                                      TableLine({"South@40", "Roads@150", "7@260"}, 670),
                                      TableLine({"East@40", "Lights and@150", "9@260"}, 652),
                                      TableLine({"poles@150"}, 636),
                                      TableLine({"West@40", "Paths@150", "3@260"}, 618),
                                      TableLine({"Mill@40", "Sheds@150", "5@260"}, 600)};
    std::vector<PdfLexoraTableRuling> rulings;
    AddBand(rulings, 719, 685);
    AddBand(rulings, 667, 633);
    AddBand(rulings, 615, 597);
    const std::string dump = "lines 0-6\n"
                             "B [North depot] [] [12]\n"
                             "B [South] [Roads] [7]\n"
                             "B [East] [Lights and poles] [9]\n"
                             "B [West] [Paths] [3]\n"
                             "B [Mill] [Sheds] [5]";
    ExpectOneRuledTableKeptWhole(rulings, lines, dump);
}

TEST(PdfLexoraShadedBandGridBuilderTest, BandsStackOnlyOverOneRangeEachUnderTheLast)
{
    std::vector<PdfLexoraTableRuling> rulings{H(500, 0, 90)};
    AddBand(rulings, 719, 685);
    AddBand(rulings, 667, 633);
    AddBand(rulings, 600, 580, 320, 560); // another column of the page
    AddBand(rulings, 560, 540, 320, 560);
    AddBand(rulings, 520, 500);
    const std::vector<std::vector<Builder::Band>> stacks = Builder::FindBandStacks(rulings);
    ASSERT_EQ(stacks.size(), 3u);
    EXPECT_EQ(stacks[0].size(), 2u);
    EXPECT_EQ(stacks[1].size(), 2u);
    EXPECT_EQ(stacks[2].size(), 1u);
    // A lone band is no table.
    EXPECT_TRUE(Builder().BuildGrids({rulings.begin() + 9, rulings.end()}, ShadedTable().Lines).empty());
}

} // namespace
} // namespace qzo
