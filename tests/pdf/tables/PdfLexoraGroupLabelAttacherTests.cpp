/*
 * Checks that a group name standing on its own line above a table's header becomes a spanning
 * header row, and that other lines above a table stay out. Page builds the lines with the label
 * first, while the table handed to the attacher starts one line lower, so attaching also has to
 * extend the line range upwards. The last test runs the whole detector instead, without giving it
 * a table.
 */
#include "pdf/tables/PdfLexoraGroupLabelAttacher.h"
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "support/FakePdfPage.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;

const std::vector<QStringList> Grid = {{"Site", "2023", "2024"},
                                       {"Harbour", "1,204", "388"},
                                       {"Mill", "987", "1,045"},
                                       {"Station", "1,560", "702"}};

// The label line on `labelBaseline`, then the header and the body 16 points apart from 700 down.
PdfLexoraTextLineList Page(const QStringList& label, double labelBaseline)
{
    PdfLexoraTextLineList lines{TableLine(label, labelBaseline)};
    // The number after @ is the x at which the text starts. The figures' columns begin at 150 and
    // 210, which is what the label positions in the cases are measured against.
    const PdfLexoraTextLineList table = TableLines({{"Site@40", "2023@150", "2024@210"},
                                                    {"Harbour@40", "1,204@150", "388@210"},
                                                    {"Mill@40", "987@150", "1,045@210"},
                                                    {"Station@40", "1,560@150", "702@210"}},
                                                   700, 16);
    lines.insert(lines.end(), table.begin(), table.end());
    return lines;
}

struct LabelCase
{
    std::string Name;
    QStringList Label;
    double Baseline;
    bool Attached;
};

class GroupLabelAttacherTest : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(GroupLabelAttacherTest, LabelOverColumnsJoinsTheHeader)
{
    const LabelCase& c = GetParam();
    const PdfLexoraTablePtr table = GridTable(Grid, 1, 1, 4);
    const PdfLexoraTablePtr attached = PdfLexoraGroupLabelAttacher::Attach(Page(c.Label, c.Baseline), table);
    ASSERT_NE(attached, nullptr);
    if (!c.Attached) {
        // Compares pointers, not contents: a refused label must give back the very same table, not
        // an equal copy.
        EXPECT_EQ(attached, table);
        return;
    }
    // "Visits" covers both year columns, and "Site", which has no label above it, stretches over
    // the two header rows, so the grid stays three columns wide.
    EXPECT_EQ(Dump(attached), "lines 0-4\n"
                              "H [Site{r2}] [Visits{c2}] [~]\n"
                              "H [~] [2023] [2024]\n"
                              "B [Harbour] [1,204] [388]\n"
                              "B [Mill] [987] [1,045]\n"
                              "B [Station] [1,560] [702]");
}

// Baseline 716 is one 16-point step above the header at 700, so the refusals there come from the
// label's text or position. Only "FarAbove" changes the distance, to 40 points, with the same
// label as the accepted case.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupLabelAttacherTest,
    ::testing::Values(LabelCase{"CentredOverTwoColumns", {"Visits@165"}, 716, true},
                      // A heading at the margin, over the first column, is no group name.
                      LabelCase{"OverTheFirstColumn", {"Visits@40"}, 716, false},
                      LabelCase{"WithAFigure", {"Visits 2024@160"}, 716, false},
                      // A paragraph's gap above the header.
                      LabelCase{"FarAbove", {"Visits@165"}, 740, false},
                      LabelCase{"ReachingPastTheColumns", {"Visits by site and year@150"}, 716, false}),
    CaseName());

TEST(GroupLabelAttacherTest, LabelInAnotherWeightStaysOut)
{
    PdfLexoraTextLineList lines = Page({"Visits@165"}, 716);
    // Text and position are those of the accepted case; only the weight now differs from the
    // header's.
    lines[0] = Bold(lines[0]);
    const PdfLexoraTablePtr table = GridTable(Grid, 1, 1, 4);
    EXPECT_EQ(PdfLexoraGroupLabelAttacher::Attach(lines, table), table);
}

// Through the page pipeline: the group name stands a row's padding above the header line, both
// in bold over a body in regular type.
TEST(GroupLabelAttacherTest, DetectedTableTakesTheGroupNameOverItsColumns)
{
    PdfLexoraTextLineList lines = Page({"Visits@165"}, 716);
    lines[0] = Bold(lines[0]);
    // The header has to be bold as well, since a label in another weight than the header is left
    // out.
    lines[1] = Bold(lines[1]);
    FakePdfPage page;
    const PdfLexoraTableList tables = PdfLexoraTableDetector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 0);
    ASSERT_GE(tables[0]->Rows().size(), 2u);
    EXPECT_EQ(Dump(tables[0]->Rows()[0]), "H [Site{r2}] [Visits{c2}] [~]");
}

} // namespace
} // namespace qzo
