#include "pdf/tables/text/PdfLexoraCoordinateTableDetector.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qzo {
namespace {

using namespace qzo::test;
using Detector = PdfLexoraCoordinateTableDetector;

// Both sentences have thirteen words and end in a full stop, one word more than the twelve-word
// case that the paragraph check below turns down. Shortening them could change how the lines are
// classed.
const QStringList Prose = {"The sites below were surveyed by the regional office during the last spring.@40"};
const QStringList Closing = {"These results are discussed at length in the following section of this report.@40"};

// One heading row and six site rows, with columns starting at the same five x positions
// throughout. Cells hold several words with single spaces, so the wide gaps between columns are
// what separates them. Callers rely on the row order and on the heading coming first.
std::vector<QStringList> SiteRows()
{
    return {{"Site name and code@40", "Month and year opened@280", "Number of staff members@520",
             "Annual budget in euros@760", "Status over the year@1000"},
            {"North harbour site A@40", "opened in May 2019@280", "about 42 staff members@520",
             "1.2 million euros@760", "open all the year@1000"},
            {"South dock site B@40", "opened in June 2015@280", "about 17 staff members@520",
             "0.8 million euros@760", "closed since last winter@1000"},
            {"East quay site C@40", "opened in March 2021@280", "about 63 staff members@520",
             "2.4 million euros@760", "open all the year@1000"},
            {"West pier site D@40", "opened in April 2012@280", "about 9 staff members@520",
             "0.3 million euros@760", "under review this year@1000"},
            {"Old town site E@40", "opened in July 2008@280", "about 28 staff members@520",
             "1.1 million euros@760", "open all the year@1000"},
            {"River gate site F@40", "opened in Oct 2017@280", "about 35 staff members@520",
             "1.6 million euros@760", "open all the year@1000"}};
}

// Lines run down from 760 in steps of 20 without extra space between the three parts, so the
// detector cannot use a vertical gap to find where the table starts or ends.
PdfLexoraTextLineList Page(const std::vector<QStringList>& before, const std::vector<QStringList>& table,
                           const std::vector<QStringList>& after)
{
    std::vector<QStringList> all = before;
    all.insert(all.end(), table.begin(), table.end());
    all.insert(all.end(), after.begin(), after.end());
    return TableLines(all, 760, 20);
}

// Writes each table as first and last line, both inclusive, in the order the detector returned
// them. The comparison therefore also checks order and repeated ranges: "1-7 1-7" means two tables
// over the same lines.
std::string Ranges(const PdfLexoraTableList& tables)
{
    std::string text;
    for (const PdfLexoraTablePtr& table : tables)
        text += (text.empty() ? "" : " ") + std::to_string(table->StartLineIndex()) + "-"
            + std::to_string(table->EndLineIndex());
    return text;
}

// Expected dump of the site rows, one line per row, with H on the heading row and B on the others.
// It repeats the texts of SiteRows and has to change along with them.
const std::string SiteTable = "H [Site name and code] [Month and year opened] [Number of staff members] "
                              "[Annual budget in euros] [Status over the year]\n"
                              "B [North harbour site A] [opened in May 2019] [about 42 staff members] "
                              "[1.2 million euros] [open all the year]\n"
                              "B [South dock site B] [opened in June 2015] [about 17 staff members] "
                              "[0.8 million euros] [closed since last winter]\n"
                              "B [East quay site C] [opened in March 2021] [about 63 staff members] "
                              "[2.4 million euros] [open all the year]\n"
                              "B [West pier site D] [opened in April 2012] [about 9 staff members] "
                              "[0.3 million euros] [under review this year]\n"
                              "B [Old town site E] [opened in July 2008] [about 28 staff members] "
                              "[1.1 million euros] [open all the year]\n"
                              "B [River gate site F] [opened in Oct 2017] [about 35 staff members] "
                              "[1.6 million euros] [open all the year]";

// Passing several null pointers at once shows the order of the checks: the error names the first
// missing argument, not the last or all of them. The final call has everything and must construct
// without an error.
TEST(CoordinateTableDetectorTest, MissingCollaboratorsAreNamedInOrder)
{
    auto regions = std::make_shared<const PdfLexoraTableRegionDetector>();
    auto columns = std::make_shared<const PdfLexoraTableColumnDetector>();
    auto grouper = std::make_shared<const PdfLexoraTableRowGrouper>();
    auto assigner = std::make_shared<const PdfLexoraTableCellAssigner>();
    auto inferer = std::make_shared<const PdfLexoraTableSpanInferer>();
    EXPECT_EQ(ConstructionError([&] { Detector(nullptr, nullptr, nullptr, nullptr, nullptr); }),
              "regionDetectorInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(regions, nullptr, grouper, assigner, inferer); }),
              "columnDetectorInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(regions, columns, nullptr, nullptr, nullptr); }),
              "rowGrouperInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(regions, columns, grouper, nullptr, nullptr); }),
              "cellAssignerInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(regions, columns, grouper, assigner, nullptr); }),
              "spanInfererInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(regions, columns, grouper, assigner, inferer); }), "no error");
}

TEST(CoordinateTableDetectorTest, EveryCandidateThatFormsAGridIsReturned)
{
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, SiteRows(), {Closing}));
    // Matrix windows from lines 1, 2 and 3, then the grown region and the anchor-dense run;
    // overlapping candidates are all kept, longer ranges first on equal starts.
    EXPECT_EQ(Ranges(tables), "1-7 1-7 1-7 2-7 3-7");
    // Stops the test before tables[0] is read from an empty list.
    ASSERT_FALSE(tables.empty());
    EXPECT_EQ(Dump(tables[0]), "lines 1-7\n" + SiteTable);
}

TEST(CoordinateTableDetectorTest, FewerThanFiveLinesGiveNoTable)
{
    std::vector<QStringList> rows = SiteRows();
    // Keeps the heading and three sites. The rows line up as well as in the full table, so only
    // their number is too small.
    rows.resize(4);
    EXPECT_TRUE(Detector().DetectTables(TableLines(rows, 760, 20)).empty());
}

TEST(CoordinateTableDetectorTest, ProseAloneGivesNoTable)
{
    // Six lines are enough to pass the minimum of five, so the empty result comes from the
    // content: each line is one unbroken piece of text.
    EXPECT_TRUE(Detector().DetectTables(Page({Prose, Closing, Prose, Closing, Prose, Closing}, {}, {})).empty());
}

TEST(CoordinateTableDetectorTest, TableEndsWithTheLastKeptRow)
{
    // A three-word note under the table survives the line trim but forms a row of one cell, which
    // the row trim drops: its line must stay out of the table and in the reading flow.
    PdfLexoraTextLineList lines = Page({Prose}, SiteRows(), {});
    lines.push_back(TableLine({"Source: regional office@40"}, 560));
    lines.push_back(TableLine(Closing, 540));
    const PdfLexoraTableList tables = Detector().DetectTables(lines);
    // The grown region and the anchor-dense run both reach the note; the window from line 4 has
    // only five rows, which no trim goes below, so it keeps the note as a row.
    EXPECT_EQ(Ranges(tables), "1-7 1-7 1-7 2-7 3-7 4-8");
}

TEST(CoordinateTableDetectorTest, LabelLineInsideTheTableDoesNotEndIt)
{
    std::vector<QStringList> rows = SiteRows();
    rows.insert(rows.begin() + 4, {"Coastal sites@40"});
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
    ASSERT_FALSE(tables.empty());
    EXPECT_EQ(tables[0]->StartLineIndex(), 1);
    EXPECT_EQ(tables[0]->EndLineIndex(), 8);
}

TEST(TableRegionDetectorTest, RunsOfSpreadLinesBecomeRegions)
{
    std::vector<QStringList> rows = {Prose};
    const std::vector<QStringList> site = SiteRows();
    rows.insert(rows.end(), site.begin() + 1, site.begin() + 4);
    rows.push_back(Closing);
    // Has gaps as wide as a table row but no neighbour of its kind, as the closing sentence
    // separates it from the run above.
    rows.push_back({"Alone@40", "1@200", "2@400"});
    const PdfLexoraTableRegionList regions = PdfLexoraTableRegionDetector().DetectRegions(TableLines(rows, 760, 20));
    // One line with wide gaps is not a region; the prose line ends the run.
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].StartLineIndex, 1);
    EXPECT_EQ(regions[0].EndLineIndex, 3);
    EXPECT_EQ(regions[0].Lines.size(), 3u);
}

TEST(TableRegionDetectorTest, LargeVerticalGapSplitsRegions)
{
    // Median height 12: lines more than 96 points apart belong to different regions.
    PdfLexoraTextLineList lines = TableLines({{"a@40", "1@100", "2@160"}, {"b@40", "3@100", "4@160"}}, 700, 20);
    // The upper lines are at 700 and 680 and the lower ones at 560 and 540. The 120 points between
    // the pairs exceed 96, while the 20 within each pair do not.
    const PdfLexoraTextLineList lower = TableLines({{"c@40", "5@100", "6@160"}, {"d@40", "7@100", "8@160"}}, 560, 20);
    lines.insert(lines.end(), lower.begin(), lower.end());
    const PdfLexoraTableRegionList regions = PdfLexoraTableRegionDetector().DetectRegions(lines);
    ASSERT_EQ(regions.size(), 2u);
    // Indices count through the whole input and do not restart for each region.
    EXPECT_EQ(regions[1].StartLineIndex, 2);
}

// WordCount is set separately from Text, so each rule can be tested alone: "x" can claim twenty
// words, and 170 characters can count as one word.
struct ParagraphCase
{
    std::string Name;
    QString Text;
    qint32 WordCount;
    bool Paragraph;
};

void PrintTo(const ParagraphCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ParagraphLikeLineTest : public ::testing::TestWithParam<ParagraphCase>
{
};

TEST_P(ParagraphLikeLineTest, ByWordCountLengthAndEnding)
{
    // The line has no word records and a dummy box, so the verdict can rest only on the text and
    // the given word count.
    const PdfLexoraTextLine line(GetParam().Text, {}, 0, 10, 0, 10, GetParam().WordCount, false);
    EXPECT_EQ(PdfLexoraTableRegionDetector::IsParagraphLikeLine(line), GetParam().Paragraph);
}

// Twenty words or 170 characters are enough by themselves. Below that, a line needs both thirteen
// words and a closing mark: twelve words with a full stop fail, and so do thirteen without a mark.
// The blanks after "words," show that trailing spaces are skipped before the last character is
// examined.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParagraphLikeLineTest,
    ::testing::Values(ParagraphCase{"TwentyWords", "x", 20, true},
                      ParagraphCase{"LongText", QString(170, u'x'), 1, true},
                      ParagraphCase{"ThirteenWordsEndingInComma", "words,  ", 13, true},
                      ParagraphCase{"TwelveWordsEndingInFullStop", "words.", 12, false},
                      ParagraphCase{"ThirteenWordsWithoutMark", "words", 13, false}),
    CaseName());

} // namespace
} // namespace qzo
