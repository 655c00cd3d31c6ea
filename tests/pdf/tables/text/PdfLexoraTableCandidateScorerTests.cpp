/*
 * Runs hand-made grids through the table candidate scorer and pins its verdict, reason texts and
 * score. A grid turned down by a rule comes back with that rule's reason alone and a fixed low
 * score. A grid that gets past the rules is scored and explained in eleven lines, and it can still
 * be refused when the score is low. The parameterised test covers the first path with one grid per
 * rule; the single tests cover the second path, the ruled and unlined variants of the same rows,
 * header flags, and prose cut into cells.
 */
#include "pdf/tables/text/PdfLexoraTableCandidateScorer.h"

#include "tables/TableKit.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::CaseName;
using test::GridTable;

using Grid = std::vector<QStringList>;

// A grid of `rows` rows with the same cells.
Grid Repeat(const QStringList& row, int rows)
{
    return Grid(std::size_t(rows), row);
}

// One header row and five body rows of six columns, where each Total is the sum of its row, such
// as 12 + 15 + 9 + 11 = 47. It is the plain good table of these tests. Several of them depend on
// its six rows, and its first four rows serve as the short variant, so a row added or removed
// changes their expected scores.
const Grid SeasonTable = {
    {"Region", "Spring", "Summer", "Autumn", "Winter", "Total"},
    {"North", "12", "15", "9", "11", "47"},
    {"South", "22", "25", "19", "21", "87"},
    {"East", "8", "10", "7", "6", "31"},
    {"West", "14", "18", "12", "13", "57"},
    {"Centre", "30", "33", "28", "29", "120"},
};

struct RejectionCase
{
    std::string Name;
    // Cells as text, one list per row. A blank or whitespace-only string stands for an empty cell.
    Grid Rows;
    int HeaderCount = 0;
    // Passed to the scorer as its second argument. False means the candidate was found in text
    // alone, which brings stricter rules, such as the one on too few repeated rows.
    bool IsRuled = false;
    // The complete reason list joined with line breaks, so a second reason added by the scorer
    // fails the case as well.
    QString Reason;
    double Score = 0.0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RejectionCase. Without it a failure would print the raw bytes of the struct instead of the case
// name.
void PrintTo(const RejectionCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TableCandidateScorerRejectionTest : public ::testing::TestWithParam<RejectionCase>
{
};

TEST_P(TableCandidateScorerRejectionTest, RejectsWithItsReasonAndScore)
{
    const RejectionCase& c = GetParam();
    const PdfLexoraTableScore result =
        PdfLexoraTableCandidateScorer().Score(*GridTable(c.Rows, c.HeaderCount), c.IsRuled);
    EXPECT_FALSE(result.IsAccepted);
    // Converted to std::string so that a mismatch prints as readable text.
    EXPECT_EQ(result.Reasons.join(u'\n').toStdString(), c.Reason.toStdString());
    EXPECT_DOUBLE_EQ(result.Score, c.Score);
}

// Each grid has to slip past the other rules to reach the one it names, so small edits to cells or
// row counts can bring out a different reason. The unruled cases have at least five rows, except
// TextTableOfFourRows, which shows that four are too few. MostCellsEmpty leaves 20 of its 25 cells
// blank, and EveryCellBlank mixes "" with " " to show that a space is no content.
// TextTableOfFourRows copies from SeasonTable, which must therefore be initialised above this
// list.
const std::vector<RejectionCase> RejectionCases = {
    {"OneRow", {{"Region", "Total"}}, 0, true, "Rejected: fewer than two rows.", 0.0},
    {"OneColumn", {{"North"}, {"South"}, {"East"}}, 0, true, "Rejected: fewer than two columns.", 0.0},
    {"TextTableOfFourRows", Grid(SeasonTable.begin(), SeasonTable.begin() + 4), 1, false,
     "Rejected: text table has too few repeated rows.", 0.08},
    {"EveryCellBlank", Repeat({"", " "}, 5), 0, false, "Rejected: no non-empty cells.", 0.0},
    {"ParagraphContinuation",
     {{"The", "old mill", "stood by", "the water"},
      {"and its", "wheel turned", "slowly through", "every season"},
      {"while", "farmers brought", "their grain", "from distant valleys"},
      {"across", "muddy roads", "that wound", "between hills"},
      {"until", "modern engines", "replaced", "the quiet work"}},
     0, false, "Rejected: candidate rows read as paragraph continuations, not table records.", 0.08},
    {"MostCellsEmpty", Repeat({"12", "", "", "", ""}, 5), 0, false, "Rejected: too many empty cells.", 0.05},
    {"CompactSummaryBlock",
     {{"Name", "Role", "Team", "Site", "Desk", "Floor", "Phone", "Mail"},
      {"anna", "lead", "core", "oslo", "four", "two", "none", "yes"},
      {"12", "7", "9", "4", "", "", "", ""},
      {"", "", "", "", "see also", "the appendix", "at the end", "now"}},
     1, true, "Rejected: compact summary/list block, not a data table.", 0.09},
    {"ShallowWideSummaryGrid",
     {{"Name", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
      {"Anna", "-", "-", "-", "—", "-", "-", "-"},
      {"Ben", "", "", "", "", "", "", ""},
      {"Cleo", "x", "", "", "-", "", "", ""},
      {"Dan", "on duty", "on duty", "on duty", "on duty", "on duty", "on duty", "on call"},
      {"Eve", "", "", "-", "", "x", "", ""}},
     1, true, "Rejected: shallow wide summary grid, not a data table.", 0.09},
    {"OneWordProseGrid",
     Repeat({"apple", "river", "stone", "cloud", "forest", "meadow", "garden", "window"}, 6), 1, true,
     "Rejected: one-word prose grid pattern.", 0.08},
    {"SentenceRows",
     {{"Name", "Note"},
      {"The quick brown fox jumps over", "the lazy dog."},
      {"12", "apples sold"},
      {"", "north"},
      {"We", "sold twelve baskets of ripe pears at the market."},
      {"7 8", "9 10"}},
     1, true, "Rejected: sentence-like rows without enough table values.", 0.1},
    {"FlowingText",
     {{"Costs rose", "by 12", "percent in", "2023 overall."},
      {"Sales fell", "by 4", "percent in", "2022 sharply."},
      {"", "", "north", ""},
      {"7", "", "", ""},
      {"", "", "", "west coast region"}},
     0, false, "Rejected: rows look like flowing paragraph text.", 0.1},
    {"NoRepeatedShape",
     {{"12", "apple pie", "", ""},
      {"", "", "7", "north east west"},
      {"one two three", "", "", "4"},
      {"", "5 6", "tall", ""},
      {"blue", "", "green red", "88"},
      {"", "", "", ""}},
     0, false, "Rejected: rows do not repeat a table-like shape.", 0.12},
    {"NoStructuralRows", Repeat({"Alpha", "Beta", "Gamma"}, 5), 0, false,
     "Rejected: body rows lack repeated structural table evidence.", 0.11},
    {"ExcessiveColumns", Repeat(QStringList(17, "red fox"), 6), 1, true,
     "Rejected: excessive column count without enough value tokens.", 0.12},
    {"ProseHeader",
     {{"Name, first", "Age; years", "City, town"},
      {"Anna", "34", "Oslo"},
      {"Ben", "41", "Rome"},
      {"Cleo", "29", "Lima"},
      {"Dan", "52", "Kyiv"},
      {"Eve", "38", "Bern"}},
     1, false, "Rejected: text-table header is prose-like.", 0.14},
    {"NoPlausibleHeaderNorTypedColumns",
     {{"Item 1", "Item 2", "Item 3"},
      {"Apple", "12", ""},
      {"Pear", "15", ""},
      {"Plum", "9", ""},
      {"Fig", "11", ""},
      {"Kiwi", "47", ""}},
     1, false, "Rejected: text table lacks plausible header and typed columns.", 0.16},
};

INSTANTIATE_TEST_SUITE_P(Rules, TableCandidateScorerRejectionTest, ::testing::ValuesIn(RejectionCases), CaseName());

// A two by two table is small enough to check every figure by hand. Of its four one-word cells
// only 34 is a value, which gives a value ratio of 1/4 = 0.250 and a prose ratio of 3/4 = 0.750.
// The candidate gets past the rejection rules and fails on its score alone, so all eleven lines
// are present even though it is not accepted.
TEST(TableCandidateScorerTest, ScoredCandidateGivesElevenReasonsWithInvariantNumbers)
{
    // Numbers in the reasons never follow the user's locale.
    const QLocale previous;
    // German writes a decimal comma, so a reason built with the default locale would read 0,120
    // and fail the comparison below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const PdfLexoraTableScore result =
        PdfLexoraTableCandidateScorer().Score(*GridTable({{"Name", "Age"}, {"Anna", "34"}}, 1), true);
    // The default locale is shared by the whole process, so it is put back before the checks;
    // later tests would otherwise run under German settings.
    QLocale::setDefault(previous);

    // Header +0.14, no empty cells +0.08, ruled +0.08, prose-token ratio 0.75 costs the full 0.18.
    EXPECT_NEAR(result.Score, 0.12, 1e-9);
    EXPECT_FALSE(result.IsAccepted);
    EXPECT_EQ(result.Reasons, (QStringList{
                                  "Candidate score: 0.120.",
                                  "Rows: 2; columns: 2.",
                                  "Stable columns: 0; typed columns: 0.",
                                  "Empty ratio: 0.000; one-word cell ratio: 1.000.",
                                  "Value token ratio: 0.250; prose-token ratio: 0.750.",
                                  "Sentence row ratio: 0.000.",
                                  "Flowing text row ratio: 0.000.",
                                  "Structural body-row ratio: 0.000.",
                                  "Repeated body-shape ratio: 0.000.",
                                  "High-evidence text table: False.",
                                  "Geometric high-evidence text table: False.",
                              }));
}

// The same table as the four-row rejection, but with all five body rows and again no ruling. Both
// flags turn true here, while the tiny table above leaves them false.
TEST(TableCandidateScorerTest, DataTableFoundInTextCarriesBothEvidenceFlags)
{
    const PdfLexoraTableScore result = PdfLexoraTableCandidateScorer().Score(*GridTable(SeasonTable, 1), false);
    EXPECT_TRUE(result.IsAccepted);
    // An assertion that stops the test, because the lines below index entries 9 and 10 and would
    // run past the end of a shorter list.
    ASSERT_EQ(result.Reasons.size(), 11);
    EXPECT_EQ(result.Reasons[9], "High-evidence text table: True.");
    EXPECT_EQ(result.Reasons[10], "Geometric high-evidence text table: True.");
    EXPECT_NEAR(result.Score, 1.44, 1e-9);
}

// These are the very rows that TextTableOfFourRows rejects with 0.08. Only the ruled flag differs,
// and with it the row-count rule no longer applies and the candidate reaches 1.14.
TEST(TableCandidateScorerTest, RuledCandidateOfFewRowsIsScoredNotRejected)
{
    const Grid fourRows(SeasonTable.begin(), SeasonTable.begin() + 4);
    const PdfLexoraTableScore ruled = PdfLexoraTableCandidateScorer().Score(*GridTable(fourRows, 1), true);
    EXPECT_TRUE(ruled.IsAccepted);
    EXPECT_EQ(ruled.Reasons.size(), 11);
    // Rows, stable, typed, filled, values, header, no empty cells and the ruled bonus.
    EXPECT_NEAR(ruled.Score, 1.14, 1e-9);
    // Acceptance does not need this flag: the ruled table passes on its score while its text
    // evidence stays false.
    EXPECT_EQ(ruled.Reasons[9], "High-evidence text table: False.");
}

TEST(TableCandidateScorerTest, EveryRowFlaggedAsHeaderLeavesTheRestAsBody)
{
    // With no body rows flagged, all rows after the first are measured: the same verdict as a
    // table whose first row alone is the header.
    const PdfLexoraTableScore allHeaders = PdfLexoraTableCandidateScorer().Score(*GridTable(SeasonTable, 6), false);
    const PdfLexoraTableScore oneHeader = PdfLexoraTableCandidateScorer().Score(*GridTable(SeasonTable, 1), false);
    // The first reason holds the score to three decimals, so comparing the lists compares the
    // scores too.
    EXPECT_EQ(allHeaders.Reasons, oneHeader.Reasons);
}

// Only the verdict is checked, not the reason, so it does not matter which rule or low score turns
// these grids down. Both are neat two-column grids without an empty cell, the shape that running
// text takes when a gap is mistaken for a gutter.
TEST(TableCandidateScorerTest, ParagraphAndBulletsCutIntoCellsAreNotTables)
{
    const Grid paragraph = {{"Reading on a screen is easier", "when the letters are large and the"},
                            {"lines are short. The reader", "follows each line back to its start and"},
                            {"finds the next one without", "effort. Good spacing between the words"},
                            {"helps as much as a clear", "font, and a calm colour scheme keeps the"},
                            {"eyes from tiring during a", "long session at the desk in the evening"},
                            {"when the light is", "low."}};
    const Grid bullets = {{"•", "Choose a larger font"},
                          {"•", "Raise the line spacing"},
                          {"•", "Pick a calm colour scheme for long evenings"},
                          {"•", "Turn on the reading cursor"},
                          {"•", "Print the page"}};
    for (const Grid& grid : {paragraph, bullets}) {
        // Flagging the first row as a header must not rescue the text, so each grid is tried both
        // ways.
        for (int headerCount : {0, 1})
            EXPECT_FALSE(PdfLexoraTableCandidateScorer().Score(*GridTable(grid, headerCount), false).IsAccepted)
                << grid.front().join(u' ').toStdString() << " / header rows " << headerCount;
    }
}

} // namespace
} // namespace qzo
