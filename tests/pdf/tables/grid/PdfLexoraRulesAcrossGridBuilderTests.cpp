#include "pdf/tables/PdfLexoraTableDetector.h"
#include "pdf/tables/grid/PdfLexoraRulesAcrossGridBuilder.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableDetector.h"
#include "tables/TableKit.h"
#include "tables/grid/RulingFixtures.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace test;
using Builder = PdfLexoraRulesAcrossGridBuilder;

// A table set with rules across only, as many reports set them: a short caption above, a thick
// rule over the table, a rule under the header, a rule under the last row and a short source
// note below, both set at the first column's edge like its cells. The
// header is set flush left, the figures flush right, so "Spring calls" starts in the gutter
// after the berths and reaches over it past the middle. One berth wraps onto a second line
// that starts with a capital; rows lie 16 apart, the lines of a cell 12.
struct AcrossPage
{
    PdfLexoraTextLineList Lines;
    std::vector<PdfLexoraTableRuling> Rules;
};

AcrossPage CaptionedAcrossTable()
{
    AcrossPage page;
    page.Lines = {TableLine({"Calls in 2024@64"}, 722),
                  TableLine({"Vessel@64", "Berth@160", "Spring calls@274", "Autumn@364"}, 698),
                  TableLine({"Harbour Queen@64", "North pier@160", "120@330", "135@425"}, 678),
                  TableLine({"Island Ferry@64", "Ferry Terminal@160", "98@335", "101@425"}, 662),
                  TableLine({"East Landing@160"}, 650),
                  TableLine({"Pilot Two@64", "Old quay@160", "14@335", "9@435"}, 634),
                  TableLine({"Dredger Marsh@64", "South basin@160", "7@340", "12@430"}, 618),
                  TableLine({"Source: port log@64"}, 596)};
    page.Rules = {H(714, 60, 450), H(692, 60, 450), H(610, 60, 450)};
    return page;
}

const char* const AcrossTableDump = "lines 1-6\n"
                                    "H [Vessel] [Berth] [Spring calls] [Autumn]\n"
                                    "B [Harbour Queen] [North pier] [120] [135]\n"
                                    "B [Island Ferry] [Ferry Terminal East Landing] [98] [101]\n"
                                    "B [Pilot Two] [Old quay] [14] [9]\n"
                                    "B [Dredger Marsh] [South basin] [7] [12]";

// The rules never meet, so they form no lattice; the stack of rules of one length bounds the
// table: its rows lie between them, the caption above and the note below stay out, the columns
// are the gutters of the words, the header is the row above the rule under it.
TEST(PdfLexoraRulesAcrossGridBuilderTest, RulesAcrossBoundATableBetweenItsCaptionAndNote)
{
    const AcrossPage page = CaptionedAcrossTable();
    const PdfLexoraTableList ruled = PdfLexoraRuledTableDetector().DetectTables(page.Rules, page.Lines);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(Dump(ruled[0]), AcrossTableDump);

    // The whole detection keeps it, framed by its rules, as it is.
    const PdfLexoraTableList tables = PdfLexoraTableDetector().DetectTables(page.Rules, page.Lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), AcrossTableDump);
    EXPECT_TRUE(tables[0]->IsFramed());
}

// A rule between every row: the rows come from the rules, a wrapped cell stays whole.
TEST(PdfLexoraRulesAcrossGridBuilderTest, RulesBetweenRowsGiveTheRows)
{
    AcrossPage page = CaptionedAcrossTable();
    page.Rules = {H(714, 60, 450), H(692, 60, 450), H(676, 60, 450), H(648, 60, 450), H(632, 60, 450),
                  H(610, 60, 450)};
    const PdfLexoraTableList ruled = PdfLexoraRuledTableDetector().DetectTables(page.Rules, page.Lines);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(Dump(ruled[0]), AcrossTableDump);
}

// The part of a table on its next page, without its header: a rule over it and one under it.
// Its rows come from the spacing of its lines, and no cell reaches over another row.
TEST(PdfLexoraRulesAcrossGridBuilderTest, ATableBetweenTwoRulesAloneKeepsItsRows)
{
    AcrossPage page = CaptionedAcrossTable();
    page.Lines.erase(page.Lines.begin() + 1); // the header
    page.Rules = {H(700, 60, 450), H(610, 60, 450)};
    const PdfLexoraTableList ruled = PdfLexoraRuledTableDetector().DetectTables(page.Rules, page.Lines);
    ASSERT_EQ(ruled.size(), 1u);
    std::string dump = Dump(ruled[0]);
    dump = dump.substr(dump.find('\n') + 3); // the first row, whether taken for a header or not
    EXPECT_EQ(dump, "[Harbour Queen] [North pier] [120] [135]\n"
                    "B [Island Ferry] [Ferry Terminal East Landing] [98] [101]\n"
                    "B [Pilot Two] [Old quay] [14] [9]\n"
                    "B [Dredger Marsh] [South basin] [7] [12]");
}

// Two tables of one width, one under the other: the caption of the second between them parts
// the stack of rules into two tables, and leaves the caption out of both.
TEST(PdfLexoraRulesAcrossGridBuilderTest, ACaptionBetweenTwoTablesOfOneWidthPartsThem)
{
    const PdfLexoraTextLineList lines = {
        TableLine({"Site@64", "Visits@200", "Sales@300"}, 698),
        TableLine({"North pier@64", "120@200", "40@300"}, 678),
        TableLine({"Old quay@64", "98@200", "35@300"}, 662),
        TableLine({"Table 4: Staff at each office of the harbour board at the end of the year@60"}, 630),
        TableLine({"Office@64", "Pilots@200", "Clerks@300"}, 606),
        TableLine({"Marina@64", "3@200", "1@300"}, 586),
        TableLine({"Ferry terminal@64", "11@200", "4@300"}, 570)};
    const std::vector<PdfLexoraTableRuling> rules = {H(714, 60, 450), H(692, 60, 450), H(654, 60, 450),
                                                     H(622, 60, 450), H(600, 60, 450), H(562, 60, 450)};
    const std::vector<PdfLexoraTableGrid> grids = Builder().BuildGrids(rules, lines, {});
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[0].YBoundaries, (std::vector<double>{714, 692, 654}));
    EXPECT_EQ(grids[1].YBoundaries, (std::vector<double>{622, 600, 562}));
    EXPECT_EQ(grids[0].ColumnCount(), 3);
    EXPECT_EQ(grids[1].ColumnCount(), 3);
}

// A page's own rules of the text's width, under its running head and over its footer, stack
// with the table's rules: the heading and caption above the table and the note below it, lines
// of one run, stay out of it.
TEST(PdfLexoraRulesAcrossGridBuilderTest, APagesOwnRulesAddNoBandsToTheTable)
{
    AcrossPage page = CaptionedAcrossTable();
    page.Lines.insert(page.Lines.begin(), TableLine({"Harbour traffic@60"}, 740));
    page.Rules.insert(page.Rules.begin(), H(760, 60, 450));
    page.Rules.push_back(H(580, 60, 450));
    const std::vector<PdfLexoraTableGrid> grids = Builder().BuildGrids(page.Rules, page.Lines, {});
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0].YBoundaries, (std::vector<double>{714, 692, 610}));
    EXPECT_EQ(grids[0].ColumnCount(), 4);
    EXPECT_FALSE(Builder::HoldsOnlyRuns(page.Lines, 714, 692, 60, 450)); // the header's labels
    // Nor are a row's cells with a gutter hardly wider than the word spaces of its cells.
    EXPECT_FALSE(Builder::HoldsOnlyRuns({TableLine({"C-3854@64", "26 May@100.5"}, 650)}, 712, 600, 60, 450));
    EXPECT_TRUE(Builder::HoldsOnlyRuns({TableLine({"Source: port log@64"}, 650)}, 712, 600, 60, 450));
}

// Rules that set prose apart (a rule under a page's running head and one over its footnotes, or
// two rules around a boxed paragraph) bound no table, and neither do rules whose lines run on
// past their ends.
TEST(PdfLexoraRulesAcrossGridBuilderTest, RulesAroundProseBoundNoTable)
{
    PdfLexoraTextLineList prose;
    const QStringList text = ProseLines(6, 76);
    for (qsizetype i = 0; i < text.size(); ++i)
        prose.push_back(TextLine(text[i], 60, 690 - 14.0 * double(i)));
    const std::vector<PdfLexoraTableRuling> around = {H(712, 60, 450), H(600, 60, 450)};
    EXPECT_TRUE(Builder().BuildGrids(around, prose, {}).empty());
    EXPECT_TRUE(PdfLexoraTableDetector().DetectTables(around, prose).empty());
    EXPECT_TRUE(PdfLexoraTableDetector().DetectTables({H(712, 60, 450), H(700, 60, 450), H(600, 60, 450)}, prose).empty());

    // Two columns of prose between a page's rules: no table either.
    PdfLexoraTextLineList columns;
    const QStringList left = ProseLines(12, 36, 1);
    const QStringList right = ProseLines(12, 36, 7);
    for (qsizetype i = 0; i < left.size(); ++i)
        columns.push_back(TableLine({left[i] + u'@' + QString::number(60), right[i] + u'@' + QString::number(260)},
                                    690 - 14.0 * double(i)));
    EXPECT_TRUE(PdfLexoraTableDetector().DetectTables({H(712, 60, 450), H(500, 60, 450)}, columns).empty());

    // A header and figures, but the rules are shorter than the lines, which run on past their
    // ends: no table of theirs.
    const PdfLexoraTextLineList wide = {TableLine({"Site@64", "Visits@200", "Sales and more@300"}, 698),
                                        TableLine({"North pier@64", "120@200", "40 and more@300"}, 678)};
    EXPECT_TRUE(Builder().BuildGrids({H(712, 60, 340), H(670, 60, 340)}, wide, {}).empty());
}

// What parts a stack between two rules (over 60..450, at 712 and 600): a caption or prose, every
// line one run from the left end over most of the width, or a line running on past an end; not
// the rows of a table whose wide first column wraps into long lines of one run.
TEST(PdfLexoraRulesAcrossGridBuilderTest, OnlyProseCaptionsAndLinesRunningOnPartAStack)
{
    const auto foreign = [](const PdfLexoraTextLineList& lines) {
        return Builder::IsForeignBand(lines, 712, 600, 60, 450);
    };
    EXPECT_TRUE(foreign({TableLine({"Table 4: Staff at each office of the harbour board in the year@60"}, 650)}));
    const QStringList prose = ProseLines(3, 76);
    EXPECT_TRUE(foreign({TextLine(prose[0], 60, 680), TextLine(prose[1], 60, 666), TextLine(prose[2], 60, 652)}));
    EXPECT_TRUE(foreign({TableLine({"North pier@64", "120@200", "40 and then more words@400"}, 650)}));
    EXPECT_FALSE(foreign({TableLine({"Alarms local lighting and the poles at the pier@64", "46.9@420"}, 680),
                          TableLine({"vehicles poles opening Section Moorland sluices@64"}, 668),
                          TableLine({"meters sheds district fuel Valley and the pier@64"}, 656),
                          TableLine({"Gullies@64", "25.7@420"}, 640)}));
    EXPECT_FALSE(foreign({}));
    // The header line of a narrow table (rules over 60..210, lines 20 high): its labels stand
    // gutters of 14 apart, most of its gaps, next to the word space of 5 inside "Order no.".
    EXPECT_FALSE(Builder::IsForeignBand({TableLine({"Order no.@64", "Spring@123", "Summer@167"}, 650, 20)}, 712,
                                        600, 60, 210));
}

// Rules with a rule down in their network, or inside a lattice, are no rules across; the
// stack needs two rules of one length.
TEST(PdfLexoraRulesAcrossGridBuilderTest, OnlyRulesOfNoLatticeFormStacks)
{
    const std::vector<PdfLexoraTableRuling> boxed = {H(712, 60, 450), H(692, 60, 450), H(610, 60, 450),
                                                     V(60, 610, 712), V(450, 610, 712)};
    EXPECT_TRUE(Builder::FindRulesAcross(boxed, {}).empty()); // the rule under the header meets the frame
    EXPECT_EQ(Builder::FindRulesAcross({H(712, 60, 450), H(692, 60, 450)}, {}).size(), 2u);
    PdfLexoraTableGrid lattice;
    lattice.XBoundaries = {50, 460};
    lattice.YBoundaries = {720, 600};
    EXPECT_TRUE(Builder::FindRulesAcross({H(692, 60, 450)}, {lattice}).empty());

    EXPECT_TRUE(Builder::SpanTheSameRange(H(0, 60, 450), H(10, 62, 448)));
    EXPECT_FALSE(Builder::SpanTheSameRange(H(0, 60, 450), H(10, 60, 300)));
    const AcrossPage page = CaptionedAcrossTable();
    EXPECT_TRUE(Builder().BuildGrids({H(714, 60, 450), H(610, 60, 300)}, page.Lines, {}).empty());
}

// A rule under every row of a narrow table whose cells nearly touch: the rows of full cells read
// as one run of words each, but their gaps line up with the gutters of the rows around them, so
// they part nothing and the table stays whole.
TEST(PdfLexoraRulesAcrossGridBuilderTest, RowsOfTightCellsDoNotPartTheStack)
{
    const PdfLexoraTextLineList lines{TableLine({"Ref.@64", "Amount@104", "State@139"}, 698),
                                      TableLine({"I-7327@64", "126,943@99", "Done@139"}, 682),
                                      TableLine({"K-4118@64", "154,850@99", "late@139"}, 666),
                                      TableLine({"S-3295@64", "72,252@104"}, 650),
                                      TableLine({"A-9166@64", "yes@139"}, 634),
                                      TableLine({"W-231@64", "34,269@104", "Open@139"}, 618)};
    const std::vector<PdfLexoraTableRuling> rules{H(712, 60, 220), H(694, 60, 220), H(678, 60, 220), H(662, 60, 220),
                                                  H(646, 60, 220), H(630, 60, 220), H(614, 60, 220)};
    EXPECT_TRUE(Builder::IsForeignBand(lines, 694, 678, 60, 220));
    EXPECT_TRUE(Builder::HoldsAlignedRow(lines, 694, 678, 60, 220, 712, 614));
    const PdfLexoraTableList ruled = PdfLexoraRuledTableDetector().DetectTables(rules, lines);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(Dump(ruled[0]), "lines 0-5\n"
                              "H [Ref.] [Amount] [State]\n"
                              "B [I-7327] [126,943] [Done]\n"
                              "B [K-4118] [154,850] [late]\n"
                              "B [S-3295] [72,252] []\n"
                              "B [A-9166] [] [yes]\n"
                              "B [W-231] [34,269] [Open]");
    // A line of prose in a band of the stack lines up with no gutter.
    const PdfLexoraTextLineList prose{TableLine({"Ref.@64", "Amount@104", "State@139"}, 698),
                                      TableLine({"The rest of the list runs on@64"}, 682),
                                      TableLine({"K-4118@64", "154,850@99", "late@139"}, 666),
                                      TableLine({"S-3295@64", "72,252@104"}, 650)};
    EXPECT_FALSE(Builder::HoldsAlignedRow(prose, 694, 678, 60, 220, 712, 646));
}

struct ColumnCase
{
    std::string Name;
    std::vector<QStringList> Header;
    std::vector<QStringList> Body;
    std::vector<double> Expected;
};

void PrintTo(const ColumnCase& c, std::ostream* out)
{
    *out << c.Name;
}

class RulesAcrossColumnsTest : public ::testing::TestWithParam<ColumnCase>
{
};

// Header lines from the baseline 700 down, body lines from 680 down, 14 apart, between a top
// at 712, a header rule at 690 and a bottom at 600, over 60..450.
TEST_P(RulesAcrossColumnsTest, GuttersOfTheBodyMovedOffTheHeader)
{
    const ColumnCase& c = GetParam();
    PdfLexoraTextLineList lines = TableLines(c.Header, 700);
    const PdfLexoraTextLineList body = TableLines(c.Body, 680);
    lines.insert(lines.end(), body.begin(), body.end());
    EXPECT_EQ(Builder::FindColumnBoundaries(lines, 60, 450, 712, 690, 600, {}), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RulesAcrossColumnsTest,
    ::testing::Values(
        // "Site" ends at 84, the figures start at 200: the middle of the gutter.
        ColumnCase{"plain_gutter", {{"Site@64", "Visits@200"}}, {{"Pier@64", "120@200"}, {"Quay@64", "98@200"}}, {142}},
        // The header starts in the gutter: the boundary lies left of it, in the middle of what is left.
        ColumnCase{"header_starts_in_gutter",
                   {{"Site@64", "Spring calls@110"}},
                   {{"Pier@64", "120@200"}, {"Quay@64", "98@205"}},
                   {97}},
        // Each label centred over its column's full width, from the rules' left end to their
        // right ("Area" over 60..255, "Date" over 255..450): the label in the gutter heads the
        // column on its left, and the boundary lies where the two columns meet.
        ColumnCase{"labels_centred_over_whole_columns",
                   {{"Area@147.5", "Date@342.5"}},
                   {{"Pier@64", "2026-08-04@280"}, {"Quay@64", "2023-01-24@280"}},
                   {255}},
        // A header ends in the gutter: the boundary lies right of it.
        ColumnCase{"header_ends_in_gutter",
                   {{"Landing place@64", "Visits@200"}},
                   {{"Pier@64", "120@200"}, {"Quay@64", "98@200"}},
                   {164.5}},
        // Word spaces that line up in every body line, as in a column of one two-word value,
        // part no columns; a header over the column runs across them.
        ColumnCase{"aligned_word_spaces", {{"Status now@64"}}, {{"On hold@64"}, {"On hold@64"}, {"On hold@64"}}, {}},
        // Figures of one word each: the narrow gaps of the lines are gutters, not word spaces,
        // and the gutter between two columns of figures, set flush right, is kept.
        ColumnCase{"gutter_between_figures",
                   {{"Item@64", "Share@100", "Count@140"}},
                   {{"Pier@64", "81.2@100", "48,363@127"}, {"Quay@64", "5.4@105", "10,977@127"}},
                   {92, 126}},
        // A gutter as narrow as a word space where the header starts a column at it.
        ColumnCase{"narrow_gutter_under_a_header",
                   {{"Ref@64", "Notes@99"}},
                   {{"G-2843 Collection@64"}, {"H-8292 Ponds for@64"}},
                   {96.5}},
        // A word space of one long label over an empty stretch of every other line: the lines
        // of short labels, and the one with an empty cell, show a wide gap there, but no column
        // edge lines up at it (two words end at it, one starts), so the label stays whole.
        ColumnCase{"word_space_over_short_labels",
                   {{"Item@64", "Units@215", "Due date@260"}},
                   {{"Monday health phase storage@64", "377@220", "07/11/2026@260"},
                    {"Mill@64", "10/03/2021@260"},
                    {"Grange meadow@64", "168@220", "01/04/2026@260"},
                    {"Board 24@64", "230@220", "07/21/2022@260"},
                    {"Quay mains@64", "394@220", "06/26/2027@260"}},
                   {207, 250}},
        // Two headers of one line start in the gutter: the first, centred over the narrow column
        // of codes on the left, heads that column; only the second heads the figures.
        ColumnCase{"two_headers_in_one_gutter",
                   {{"Code@134", "Price@288"}},
                   {{"L-6894@75", "74,593@330"}, {"M-2770@75", "138,505@325"}, {"L-309@75", "27,466@330"}},
                   {221}},
        // A short label centred over a column of short codes lies wholly in the gutter after
        // them, and the column on the right has a label of its own: it heads the codes.
        ColumnCase{"label_centred_over_short_codes",
                   {{"ID@100", "State@200"}},
                   {{"D-4810@64", "n/a@150"}, {"K-2235@64", "On hold@150"}, {"L-5404@64", "late@150"}},
                   {130}},
        // A sub-label set flush left over figures set flush right lies in the gutter before them,
        // nearer the figures; the column on its left has a label of its own: it heads the figures.
        ColumnCase{"flush_left_sub_label_over_figures",
                   {{"Programme@64", "2024@250"}, {"$000's@206", "%@286"}},
                   {{"Dredging@64", "4,151@255", "25.0@320"}, {"Lighthouses@64", "2,075@255", "12.5@320"}},
                   {162.5, 283}},
        // Both labels of the codes and of the figures lie in the gutter between them, and a third
        // column has its own: only the first heads the codes.
        ColumnCase{"two_labels_in_one_gutter_before_a_third_column",
                   {{"Code@100", "Amount@180", "Result@290"}},
                   {{"D-4810@64", "15,579@240", "Open@280"}, {"K-2235@64", "91,618@240", "no@280"}},
                   {150, 275}},
        // The lines of a wrapped label in the gutter stay over the column on the right while
        // the label's first line has a label over the column on the left.
        ColumnCase{"wrapped_label_in_the_gutter",
                   {{"Ref@64", "Households@110", "Order@200"}, {"served@110", "no.@200"}},
                   {{"U-376@64", "394@165", "M-5931@200"}, {"E-6991@64", "117@165", "N-9476@200"}},
                   {102, 190}}),
    CaseName());

// A fixed-pitch font parts two columns of figures by one word space, and its header line runs
// on over them ("Measured values Staff"); the rule under the group label "Measured values" ends
// in that gap, at the edge of the group's last column.
TEST(PdfLexoraRulesAcrossGridBuilderTest, AGroupRuleEndingInAGapPartsColumnsThere)
{
    PdfLexoraTextLineList lines = TableLines({{"Depot@64", "Measured values Staff@140"}, {"Spring@140", "Summer@180"}}, 700);
    const PdfLexoraTextLineList body = TableLines(
        {{"Crown@64", "204,631@140", "72.5%@185", "88.6%@215"}, {"Castle@64", "31,797@145", "19.1%@185", "95.7%@215"}},
        680);
    lines.insert(lines.end(), body.begin(), body.end());
    EXPECT_EQ(Builder::FindColumnBoundaries(lines, 60, 450, 712, 690, 600, {}), (std::vector<double>{117, 177.5}));
    EXPECT_EQ(Builder::FindColumnBoundaries(lines, 60, 450, 712, 690, 600, {H(694, 140, 212.5)}),
              (std::vector<double>{117, 177.5, 212.5}));
}

// Tight columns: most narrow gaps of the lines are gutters 7.25 wide, only two are word spaces
// (2.75). The gutter between the shares and the dates is wider than a word space, and the header
// label over the dates starts at it, apart from the label over the shares.
TEST(PdfLexoraRulesAcrossGridBuilderTest, GuttersOfTightColumnsAreWiderThanTheWordSpace)
{
    const PdfLexoraTextLineList lines = BoxedLines({
        {700, 714, "Site@64-80 Length@110-140 (km)@142.75-162.5 Review@169.75-202.5"},
        {686, 700, "date@169.75-189.5"},
        {664, 678, "Quay@64-84 10.7%@137.5-162.5 10/12/2015@169.75-219.75"},
        {650, 664, "Mill@64-80 lane@82.75-100 58.4%@137.5-162.5 10/09/2022@169.75-219.75"},
        {636, 650, "Park@64-86 8.3%@142-162.5 04/02/2020@169.75-219.75"},
        {622, 636, "Marsh@64-92 20.8%@137.5-162.5 05/28/2025@169.75-219.75"},
    });
    EXPECT_EQ(Builder::FindColumnBoundaries(lines, 60, 450, 712, 690, 600, {}), (std::vector<double>{105, 166.125}));
}

} // namespace
} // namespace qzo
