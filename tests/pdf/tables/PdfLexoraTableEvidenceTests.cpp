/*
 * Checks the yes-or-no evidence rules that PdfLexoraTableDetector applies to candidate tables,
 * text lines and region scores. Inputs are built by hand: a grid of cell texts becomes a table
 * through GridTable, and strings of the form text@left become positioned lines through TableLines.
 * Rules that take one input run as parameterized suites, where each case pairs that input with the
 * expected answer. Rules that need a line list together with a table's line range, and small
 * helpers such as cell counting, have plain tests. Many cases come in pairs that differ in one
 * respect, so a shifted limit makes one of the two fail.
 */
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace qzo {
namespace {

using namespace qzo::test;
using Detector = PdfLexoraTableDetector;

// Equal rows give a body with a single occupancy pattern, so a case built with it varies only in
// width, height or wording.
std::vector<QStringList> Repeat(const QStringList& row, int count)
{
    // The parentheses select the constructor that takes a count and a value. The count must not be
    // negative: the cast would turn -1 into the largest size and the vector would throw.
    return std::vector<QStringList>(std::size_t(count), row);
}

// A header row over `body`.
PdfLexoraTablePtr WithHeader(const QStringList& header, const std::vector<QStringList>& body)
{
    // The braces make a grid of one row, the header itself. The body rows are appended after it,
    // so row 0 is the header.
    std::vector<QStringList> grid{header};
    grid.insert(grid.end(), body.begin(), body.end());
    return GridTable(grid, 1, 0, int(grid.size()) - 1);
}

const QStringList Header5 = {"Region", "First", "Second", "Third", "Fourth"};
// A label and four figures in each row with no gaps. This is the positive sample for the geometry,
// value and strict rules, and its first rows are reused for the cases that are too short.
const std::vector<QStringList> NumericBody = {{"North", "12.5", "13.1", "9.8", "11.0"},
                                              {"South", "8.2", "7.7", "10.4", "9.9"},
                                              {"East", "15.0", "14.2", "13.3", "12.1"},
                                              {"West", "6.4", "6.9", "7.2", "8.8"}};
// Every row a different occupancy pattern.
const std::vector<QStringList> ScatteredBody = {{"North", "12.5", "13.1", "9.8", ""},
                                                {"South", "8.2", "7.7", "", "9.9"},
                                                {"East", "15.0", "", "13.3", "12.1"},
                                                {"West", "", "6.9", "7.2", "8.8"}};
// One paragraph cut into single words.
const std::vector<QStringList> FragmentBody = {{"the", "river", "runs", "past", "the", "mill"},
                                               {"and", "under", "an", "old", "stone", "bridge"},
                                               {"before", "it", "reaches", "the", "quiet", "harbour"},
                                               {"where", "boats", "wait", "for", "the", "tide."}};
// Six entries to match the six words in each fragment row; a shorter header would leave the
// columns uneven and change what those cases test.
const QStringList Header6 = {"one", "two", "three", "four", "five", "six"};

struct TableCase
{
    std::string Name;
    // Detector's rules are static, so their names convert to this type directly and one suite can
    // run different rules over its tables.
    std::function<bool(const PdfLexoraTable&)> Test;
    // The test dereferences this without a check, so a case must supply a table.
    PdfLexoraTablePtr Table;
    bool Expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TableEvidenceTest : public ::testing::TestWithParam<TableCase>
{
};

TEST_P(TableEvidenceTest, Decides)
{
    EXPECT_EQ(GetParam().Test(*GetParam().Table), GetParam().Expected);
}

// The negative cases mark the limits from below. Geometry evidence holds with five columns and
// four body rows, but fails with three columns or with three body rows. Value evidence fails with
// two body rows, and also when four full rows hold only words. The inflated grid rule accepts six
// columns of words, yet refuses five columns of words and six columns of figures. A collapsed
// leading column is one cell such as "North 12.5 13.1 9.8 sold" beside two empty ones; the same
// values spread over their own columns are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableEvidenceTest,
    ::testing::Values(
        TableCase{"GeometryNumericGrid", Detector::HasStrongGeometryTableEvidence, WithHeader(Header5, NumericBody), true},
        TableCase{"GeometryEveryRowAnotherPattern", Detector::HasStrongGeometryTableEvidence,
                  WithHeader(Header5, ScatteredBody), false},
        TableCase{"GeometryThreeColumns", Detector::HasStrongGeometryTableEvidence,
                  WithHeader({"a", "b", "c"}, Repeat({"x", "1", "2"}, 5)), false},
        TableCase{"GeometryThreeBodyRows", Detector::HasStrongGeometryTableEvidence,
                  WithHeader(Header5, {NumericBody[0], NumericBody[1], NumericBody[2]}), false},
        TableCase{"ValueNumericGrid", Detector::HasStrongValueTableEvidence, WithHeader(Header5, NumericBody), true},
        TableCase{"ValueWordsOnly", Detector::HasStrongValueTableEvidence,
                  WithHeader(Header5, Repeat({"North", "high", "low", "mid", "flat"}, 4)), false},
        TableCase{"ValueTwoBodyRows", Detector::HasStrongValueTableEvidence,
                  WithHeader(Header5, {NumericBody[0], NumericBody[1]}), false},
        TableCase{"StrictNumericGrid", Detector::HasStrictTextTableEvidence, WithHeader(Header5, NumericBody), true},
        TableCase{"StrictFragmentedParagraph", Detector::HasStrictTextTableEvidence,
                  WithHeader(Header6, FragmentBody), false},
        TableCase{"StrictEveryRowAnotherPattern", Detector::HasStrictTextTableEvidence,
                  WithHeader(Header5, ScatteredBody), false},
        TableCase{"InflatedFragmentGrid", Detector::LooksLikeInflatedWordFragmentGrid, WithHeader(Header6, FragmentBody),
                  true},
        TableCase{"InflatedNotForNumbers", Detector::LooksLikeInflatedWordFragmentGrid,
                  WithHeader(Header6, Repeat({"North", "1.5", "2.5", "3.5", "4.5", "5.5"}, 4)), false},
        TableCase{"InflatedNeedsSixColumns", Detector::LooksLikeInflatedWordFragmentGrid,
                  WithHeader(Header5, Repeat({"the", "river", "runs", "past", "mill"}, 4)), false},
        TableCase{"CollapsedLeadingColumn", Detector::LooksLikeCollapsedLeadingDataColumn,
                  WithHeader({"Item", "A", "B", "C"}, Repeat({"North 12.5 13.1 9.8 sold", "", "", "x"}, 4)), true},
        TableCase{"LeadingColumnOfNames", Detector::LooksLikeCollapsedLeadingDataColumn,
                  WithHeader({"Item", "A", "B", "C"}, Repeat({"North", "12.5", "13.1", "9.8"}, 4)), false}),
    CaseName());

// One set of region scores, with the numbers chosen to sit on a limit or just past it.
struct SemanticCase
{
    std::string Name;
    double Table;
    double Paragraph;
    double Fragmentation;
    double Consistency;
    bool Expected;
};

void PrintTo(const SemanticCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DenseSemanticEvidenceTest : public ::testing::TestWithParam<SemanticCase>
{
};

TEST_P(DenseSemanticEvidenceTest, AtEachThreshold)
{
    PdfLexoraSemanticRegionScores scores;
    scores.TableScore = GetParam().Table;
    // Fixed for all cases and below every table score used here (0.7 and 0.5), so the outcome
    // turns on the other four scores.
    scores.ListScore = 0.3;
    scores.ParagraphScore = GetParam().Paragraph;
    scores.FragmentationPenalty = GetParam().Fragmentation;
    scores.OccupancyConsistency = GetParam().Consistency;
    EXPECT_EQ(Detector::HasDenseSemanticTableEvidence(scores), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DenseSemanticEvidenceTest,
                         ::testing::Values(SemanticCase{"ConsistencyAtFloor", 0.7, 0.5, 0.2, 0.58, true},
                                           SemanticCase{"ConsistencyBelow", 0.7, 0.5, 0.2, 0.57, false},
                                           SemanticCase{"FragmentationAtCeiling", 0.7, 0.5, 0.5, 0.9, true},
                                           SemanticCase{"FragmentationAbove", 0.7, 0.5, 0.51, 0.9, false},
                                           SemanticCase{"TableJustBelowParagraph", 0.5, 0.53, 0.2, 0.9, true},
                                           SemanticCase{"TableWellBelowParagraph", 0.5, 0.6, 0.2, 0.9, false}),
                         CaseName());

// Shared by the list marker suite and the lowercase suite, which both judge a single line by its
// text.
struct LineCase
{
    std::string Name;
    QString Text;
    bool Expected;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ListLikeLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ListLikeLineTest, ByMarker)
{
    EXPECT_EQ(Detector::IsListLikeLine(PdfLexoraTextLine(GetParam().Text)), GetParam().Expected);
}

// The space after the marker matters: "-5 kg" counts as a list line although it could be read as a
// negative amount, while "-5kg" does not. The bullet and the en dash are written as escapes in
// QStringLiteral, which stores UTF-16 and so does not depend on the compiler's narrow character
// set.
INSTANTIATE_TEST_SUITE_P(Cases, ListLikeLineTest,
                         ::testing::Values(LineCase{"Bullet", QStringLiteral("\u2022 apples"), true},
                                           LineCase{"EnDashSpaceWord", QStringLiteral("\u2013 pears"), true},
                                           LineCase{"HyphenDigitSpaceUnit", "-5 kg", true},
                                           LineCase{"HyphenDigitUnitWithoutSpace", "-5kg", false},
                                           LineCase{"NumberedItem", "1. Open the lid", true},
                                           LineCase{"PlainWords", "Open the lid", false}),
                         CaseName());

class LowercaseStartTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(LowercaseStartTest, FirstLetterDecides)
{
    EXPECT_EQ(Detector::StartsWithLowercaseLetter(PdfLexoraTextLine(GetParam().Text)), GetParam().Expected);
}

// Leading spaces and punctuation are passed over, so "(see below)" is judged by its "s". A digit
// is not passed over: "12 apples" gives false although its first letter is lowercase. A line
// without letters gives false too.
INSTANTIATE_TEST_SUITE_P(Cases, LowercaseStartTest,
                         ::testing::Values(LineCase{"DigitFirst", "12 apples", false},
                                           LineCase{"ParenthesisThenLower", "(see below)", true},
                                           LineCase{"Capital", "  Alpha", false},
                                           LineCase{"NoLetter", "-- 42", false}),
                         CaseName());

TEST(TableEvidenceTest, ListRegionWithoutPositions)
{
    // These lines are made from text alone, so the marker share has to settle the question: three
    // of three lines carry a bullet.
    const PdfLexoraTextLineList bullets = {PdfLexoraTextLine::FromText(QStringLiteral("\u2022 apples")),
                                           PdfLexoraTextLine::FromText(QStringLiteral("\u2022 pears")),
                                           PdfLexoraTextLine::FromText(QStringLiteral("\u2022 plums"))};
    EXPECT_TRUE(Detector::LooksLikeListLineRegion(bullets, *GridTable({{"x"}}, 0, 0, 2)));
    // The range 3 to 4 starts past the last line, index 2. Such a range must give false instead of
    // reading outside the list.
    EXPECT_FALSE(Detector::LooksLikeListLineRegion(bullets, *GridTable({{"x"}}, 0, 3, 4)));
    // A range whose end lies before its start holds no lines and also gives false.
    EXPECT_FALSE(Detector::LooksLikeListLineRegion(bullets, *GridTable({{"x"}}, 0, 2, 1)));
}

TEST(TableEvidenceTest, ListMarkersAlignedOnOneEdge)
{
    // Three of eight lines carry a marker (under 0.45): their shared left edge decides.
    PdfLexoraTextLineList lines = TableLines({{"- apples@40"}, {"green and red@52"}, {"- pears@40"},
                                              {"ripe in autumn@52"}, {"- plums@40"}, {"dark@52"},
                                              {"sweet@52"}, {"small@52"}},
                                             700, 14);
    EXPECT_TRUE(Detector::LooksLikeListLineRegion(lines, *GridTable({{"x"}}, 0, 0, 7)));
    // The heights keep both replaced lines in their old places: the list starts at 700 and drops
    // 14 a line, so index 4 is at 700 - 56 = 644 and index 2 at 700 - 28 = 672. Only the left
    // edges change, to 40, 240 and 140, and the share of 3/8 = 0.375 is then not enough.
    lines[4] = TableLine({"- plums@140"}, 644);
    lines[2] = TableLine({"- pears@240"}, 672);
    EXPECT_FALSE(Detector::LooksLikeListLineRegion(lines, *GridTable({{"x"}}, 0, 0, 7)));
}

TEST(TableEvidenceTest, ParagraphRegion)
{
    // Each line is one long run from the same left edge, and the text flows on from line to line
    // until a final full stop.
    const PdfLexoraTextLineList prose =
        TableLines({{"the river runs past the mill and under an old stone bridge@40"},
                    {"before it reaches the quiet harbour where the boats wait@40"},
                    {"for the evening tide to carry them out into the open sea.@40"}},
                   700, 14);
    EXPECT_TRUE(Detector::LooksLikeParagraphLineRegion(prose, *GridTable({{"x"}}, 0, 0, 2)));
    // The same line count and spacing as the prose, but each line breaks into four separate runs
    // of short values.
    const PdfLexoraTextLineList grid = TableLines({{"North@40", "12.5@120", "13.1@200", "9.8@280"},
                                                   {"South@40", "8.2@120", "7.7@200", "10.4@280"},
                                                   {"East@40", "15.0@120", "14.2@200", "13.3@280"}},
                                                  700, 14);
    EXPECT_FALSE(Detector::LooksLikeParagraphLineRegion(grid, *GridTable({{"x"}}, 0, 0, 2)));
}

TEST(TableEvidenceTest, RowTerms)
{
    // The row is copied out because the list returned by GridRows is gone at the end of this
    // statement.
    const PdfLexoraTableRow row = GridRows({{"a", "~b", "", "c"}})[0];
    // Only "a" and "c" count. The empty cell does not, and neither does the one written with a
    // leading "~".
    EXPECT_EQ(Detector::CountOccupiedCells(row), 2);
    // The signature has one digit for each column up to the requested width. The row has four
    // cells, so the fifth digit is a padding 0.
    EXPECT_EQ(Detector::BuildOccupancySignature(row, 5).toStdString(), "10010");
    // The two rows differ by one word, "old": six words over two cells are not yet prose, seven
    // are.
    EXPECT_FALSE(Detector::IsProseLikeRow(GridRows({{"the mill stood by", "the river."}})[0]));
    EXPECT_TRUE(Detector::IsProseLikeRow(GridRows({{"the old mill stood by", "the river."}})[0]));
    EXPECT_FALSE(Detector::IsNameLikeToken("A"));
    EXPECT_FALSE(Detector::IsNameLikeToken("123"));
    // Surrounding parentheses do not spoil a name, whereas a single letter or a run of digits is
    // not one.
    EXPECT_TRUE(Detector::IsNameLikeToken("(Paris)"));
    // This code point is in Unicode's private use area, so its character category does not reveal
    // a bullet and the rule has to know it by value.
    EXPECT_TRUE(Detector::IsBulletLikeCharacter(QChar(0xF0B7)));
    EXPECT_FALSE(Detector::IsBulletLikeCharacter(QChar(u'#')));
}

// Records with columns of figures, dates and shares beside names and notes. Reports leave a
// figure's cell empty where nothing is known, and a table may hold a column that no record fills:
// neither is a piece cut out of another column. A column of words that most records leave empty is.
struct RecordColumnsCase
{
    std::string Name;
    // Rows hold the record cells without the header, which the test adds. They may have at most
    // six cells, one for each left edge in the test.
    std::vector<QStringList> Body;
    bool Expected;
};

void PrintTo(const RecordColumnsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ValueColumnRecordEvidenceTest : public ::testing::TestWithParam<RecordColumnsCase>
{
};

TEST_P(ValueColumnRecordEvidenceTest, Decides)
{
    const std::vector<QStringList>& body = GetParam().Body;
    // One left edge for each column, equal to the positions in the header line below. A new column
    // needs an entry here and in both header rows.
    const QList<double> lefts = {72, 200, 260, 340, 460, 520};
    // The same records are built twice: grid keeps empty cells so that column numbers hold, while
    // placed lists only the text that would stand on the page.
    std::vector<QStringList> grid{{"Site", "Visits", "Date", "Notes", "Share", "Count"}};
    std::vector<QStringList> placed{{"Site@72", "Visits@200", "Date@260", "Notes@340", "Share@460", "Count@520"}};
    for (const QStringList& row : body) {
        grid.push_back(row);
        QStringList items;
        for (int column = 0; column < row.size(); ++column) {
            // An empty cell leaves no run on the line, and later cells keep their own edges: with
            // the share missing, the count still stands at 520. The text is filled in before the
            // position, so "5.9%" first gives "5.9%@%2" and then "5.9%@460". A cell text must
            // therefore not contain a percent sign followed by a digit.
            if (!row[column].isEmpty())
                items << QStringLiteral("%1@%2").arg(row[column]).arg(lefts[column]);
        }
        placed.push_back(items);
    }
    const PdfLexoraTextLineList lines = TableLines(placed, 700);
    const PdfLexoraTablePtr table = GridTable(grid, 1, 0, qint32(lines.size()) - 1);
    EXPECT_EQ(Detector::HasValueColumnRecordEvidence(lines, *table), GetParam().Expected);
}

// The second and fourth cases have the same gaps, with a column filled in the first and fourth
// records only. Where the sparse column holds shares the records still count; where it holds words
// they do not. The kind of content decides, not the number of gaps.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueColumnRecordEvidenceTest,
    ::testing::Values(
        RecordColumnsCase{"EveryColumnFilled",
                          {{"Marsh permits", "48.2", "11/22/2021", "Grants Highway", "5.9%", "31"},
                           {"Annex of", "21.8", "08/09/2015", "Poles tender", "-4.8%", "12"},
                           {"Harbour lighting", "42.2", "03/12/2015", "Renewal bridges", "22.8%", "7"},
                           {"Section works", "47.1", "04/28/2018", "Equipment design", "1.2%", "19"},
                           {"Quay safety", "12.9", "01/05/2026", "Trees annual", "3.4%", "44"}},
                          true},
        RecordColumnsCase{"ShareLeftEmptyInMostRecords",
                          {{"Marsh permits", "48.2", "11/22/2021", "Grants Highway", "5.9%", "31"},
                           {"Annex of", "21.8", "08/09/2015", "Poles tender", "", "12"},
                           {"Harbour lighting", "42.2", "03/12/2015", "Renewal bridges", "", "7"},
                           {"Section works", "47.1", "04/28/2018", "Equipment design", "1.2%", "19"},
                           {"Quay safety", "12.9", "01/05/2026", "Trees annual", "", "44"}},
                          true},
        RecordColumnsCase{"ColumnNoRecordFills",
                          {{"Marsh permits", "48.2", "11/22/2021", "Grants Highway", "", "31"},
                           {"Annex of", "21.8", "08/09/2015", "Poles tender", "", "12"},
                           {"Harbour lighting", "42.2", "03/12/2015", "Renewal bridges", "", "7"},
                           {"Section works", "47.1", "04/28/2018", "Equipment design", "", "19"},
                           {"Quay safety", "12.9", "01/05/2026", "Trees annual", "", "44"}},
                          true},
        RecordColumnsCase{"WordsLeftInFewRecords",
                          {{"Marsh permits", "48.2", "11/22/2021", "Grants Highway", "5.9%", "31"},
                           {"Annex of", "21.8", "08/09/2015", "", "-4.8%", "12"},
                           {"Harbour lighting", "42.2", "03/12/2015", "", "22.8%", "7"},
                           {"Section works", "47.1", "04/28/2018", "Equipment design", "1.2%", "19"},
                           {"Quay safety", "12.9", "01/05/2026", "", "3.4%", "44"}},
                          false}),
    CaseName());

TEST(TableEvidenceTest, BodyRowsAndTrailingProse)
{
    // With all three rows marked as header, only the first is taken away and the other two are
    // returned as body.
    const PdfLexoraTablePtr allHeader = GridTable({{"a"}, {"b"}, {"c"}}, 3);
    EXPECT_EQ(Detector::GetBodyRows(*allHeader).size(), 2u);
    EXPECT_TRUE(Detector::GetBodyRows(*GridTable({})).empty());
    // The second row counts three columns, so a "~" cell adds to the width although it does not
    // count as occupied.
    EXPECT_EQ(Detector::GetMaximumColumnCount(*GridTable({{"a"}, {"b", "c", "~"}})), 3);
    std::vector<QStringList> grid = Repeat({"North", "1.5"}, 5);
    grid[1] = {"the office did not report these figures at all.", ""};
    // One sentence row among four body rows is not enough; two are. Both stand directly under the
    // header with figures after them, so the rule does not require the prose to come last.
    EXPECT_FALSE(Detector::HasTrailingProseRows(GridRows(grid, 1)));
    grid[2] = grid[1];
    EXPECT_TRUE(Detector::HasTrailingProseRows(GridRows(grid, 1)));
}

} // namespace
} // namespace qzo
