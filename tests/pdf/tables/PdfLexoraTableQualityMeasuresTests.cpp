/*
 * Checks the measures that rate a table grid and decide whether a changed table may replace the
 * one before it. Small literal grids go through GridTable or GridRows, and the results are
 * compared with hand-computed scores or with a yes or no. The two replacement tests set a before
 * and an after table against a margin, and the later tests pin the scores and the row, cell and
 * token rules one by one. Most grids are variations of one sales table, so its shape underlies
 * many of the expected values.
 */
#include "pdf/tables/PdfLexoraTableQualityMeasures.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;
using Measures = PdfLexoraTableQualityMeasures;

// Five rows of four cells with one token in each: a header of words over one column of names and
// three of whole numbers. Exact scores further down depend on this, such as a structure score of
// 0.84, so a changed cell here can shift them.
std::vector<QStringList> Sales()
{
    return {{"Region", "Q1", "Q2", "Q3"}, {"North", "12", "15", "18"}, {"South", "9", "11", "14"},
            {"East", "7", "8", "9"},      {"West", "5", "6", "7"}};
}

// The sales table with its header row replaced.
std::vector<QStringList> SalesHeaded(const QStringList& header)
{
    std::vector<QStringList> grid = Sales();
    grid[0] = header;
    return grid;
}

// Takes the grid by value, so the caller's rows stay as they were and one call can feed another.
std::vector<QStringList> With(std::vector<QStringList> grid, const QStringList& row)
{
    grid.push_back(row);
    return grid;
}

// Thirteen words closed by a full stop, long enough to be taken for a paragraph when it stands
// alone in the first cell.
const QString Sentence = QStringLiteral("The figures in this table were checked by the regional offices in March.");

TEST(PdfLexoraTableQualityMeasuresTest, FinalImprovementsKeepTheFirstLineAndTheColumns)
{
    // Kept in a variable because the first case needs the very same object on both sides. It is
    // refused at margin 0, while a separately built equal table passes, so identity and equal
    // content are different answers.
    const PdfLexoraTablePtr table = GridTable(Sales(), 1, 10, 14);
    const PdfLexoraTablePtr withProse = GridTable(With(Sales(), {Sentence, "", "", ""}), 1, 10, 15);
    struct Case { const char* name; PdfLexoraTablePtr before; PdfLexoraTablePtr after; double margin; bool expected; };
    // An equal copy gains nothing: it passes at margin 0 and fails at 0.035. Cutting the prose row
    // passes even at 5.0. In the last two cases the header word "Q3" either vanishes, which is
    // refused, or moves into the cell "Q2 Q3", which is accepted because no word is lost.
    const Case cases[] = {
        {"the same object", table, table, 0.0, false},
        {"a later first line", table, GridTable(Sales(), 1, 11, 14), 0.0, false},
        {"a later last line", table, GridTable(Sales(), 1, 10, 15), 0.0, false},
        {"one row", table, GridTable({Sales()[0]}, 1, 10, 10), 0.0, false},
        {"other columns", table, GridTable({{"Region", "Q1", "Q2"}, {"North", "12", "15"}, {"South", "9", "11"}}, 1, 10, 12),
         0.0, false},
        {"an equal copy within the margin", table, GridTable(Sales(), 1, 10, 14), 0.035, false},
        {"an equal copy without margin", table, GridTable(Sales(), 1, 10, 14), 0.0, true},
        {"a trailing prose row cut: no margin", withProse, GridTable(Sales(), 1, 10, 14), 5.0, true},
        {"a prose row added", table, GridTable(With(Sales(), {Sentence, "", "", ""}), 1, 10, 14), 0.0, false},
        {"a header word dropped", table, GridTable(SalesHeaded({"Region", "Q1", "Q2", ""}), 1, 10, 14), 0.0, false},
        {"a header word moved", table, GridTable(SalesHeaded({"Region", "Q1", "Q2 Q3", ""}), 1, 10, 14), 0.0, true},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all of them fail at the same line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Measures::IsSafeFinalImprovement(c.before, c.after, c.margin), c.expected);
    }
}

TEST(PdfLexoraTableQualityMeasuresTest, LogicalOptimizationsNeedTheirQualityMargin)
{
    const PdfLexoraTablePtr table = GridTable(Sales(), 1, 10, 14);
    // The three grids differ only in a fifth column whose body cells are empty. In notes it still
    // has the heading "Notes"; in withEmpty the heading is blank too. Each step works on a copy,
    // so clearing the heading leaves notes intact.
    std::vector<QStringList> withNotes = Sales();
    for (QStringList& row : withNotes)
        row << QString();
    withNotes[0].last() = QStringLiteral("Notes");
    const PdfLexoraTablePtr notes = GridTable(withNotes, 1, 10, 14);
    std::vector<QStringList> withEmptyColumn = withNotes;
    withEmptyColumn[0].last() = QString();
    const PdfLexoraTablePtr withEmpty = GridTable(withEmptyColumn, 1, 10, 14);
    struct Case { const char* name; PdfLexoraTablePtr before; PdfLexoraTablePtr after; double margin; bool expected; };
    // Dropping the fully empty column passes even at margin 1.0, but dropping the headed one is
    // refused, though its body is just as empty.
    const Case cases[] = {
        {"the same object", table, table, 0.0, false},
        {"a later first line", table, GridTable(Sales(), 1, 11, 14), 0.0, false},
        {"fewer than four columns", table,
         GridTable({{"Region", "Q1", "Q2"}, {"North", "12", "15"}, {"South", "9", "11"}}, 1, 10, 12), 0.0, false},
        {"more columns without a collapsed first column", table, notes, 0.0, false},
        {"an equal copy within the margin", table, GridTable(Sales(), 1, 10, 14), 0.03, false},
        {"an equal copy without margin", table, GridTable(Sales(), 1, 10, 14), 0.0, true},
        {"an empty column removed: no margin", withEmpty, GridTable(Sales(), 1, 10, 14), 1.0, true},
        {"a headed column removed: its header would be lost", notes, GridTable(Sales(), 1, 10, 14), 1.0, false},
        {"a header word lost", table, GridTable(SalesHeaded({"Region", "", "Q2", "Q3"}), 1, 10, 14), 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Measures::IsSafeLogicalOptimization(c.before, c.after, c.margin), c.expected);
    }
}

TEST(PdfLexoraTableQualityMeasuresTest, UnratableTables)
{
    EXPECT_EQ(Measures::CalculateLogicalTableQualityScore(*GridTable({Sales()[1]})), -1.0);
    // With no rows there is nothing to divide by, so both ratios take their worst value, 1.0, and
    // the structure score is 0.
    const Measures::TableQualitySnapshot empty = Measures::CreateQualitySnapshot(*GridTable({}));
    EXPECT_EQ(empty.ColumnCount, 0);
    EXPECT_EQ(empty.StableColumnCount, 0);
    EXPECT_EQ(empty.EmptyColumnRatio, 1.0);
    EXPECT_EQ(empty.ProseRowRatio, 1.0);
    EXPECT_EQ(empty.StructureScore, 0.0);

    const Measures::TableQualitySnapshot sales = Measures::CreateQualitySnapshot(*GridTable(Sales(), 1));
    EXPECT_EQ(sales.ColumnCount, 4);
    EXPECT_EQ(sales.StableColumnCount, 4);
    EXPECT_EQ(sales.EmptyColumnRatio, 0.0);
    EXPECT_EQ(sales.ProseRowRatio, 0.0);
    // The terms add up to 0.84. They are left as a sum and compared with a tolerance for rounding.
    EXPECT_DOUBLE_EQ(sales.StructureScore, 0.34 + 0.22 + 0.28);
    // Occupied 1, stable 1, full header, one shape per column; the first cells hold a quarter of
    // each row's tokens (collapsed-column penalty 0.25 x 0.25).
    EXPECT_DOUBLE_EQ(Measures::CalculateLogicalTableQualityScore(*GridTable(Sales(), 1)),
                     0.18 + 0.3 + 0.22 + 0.18 - 0.42 * 0.0625);
}

TEST(PdfLexoraTableQualityMeasuresTest, CompactTokenShapes)
{
    struct Case { const char* token; const char* shape; };
    // Brackets around a number and trailing dots do not count, so "(12)" is a number and "..." is
    // empty. A comma between digits does count and makes "1,5" a symbol.
    const Case cases[] = {{"2024", "number"}, {"(12)", "number"}, {"10kg", "mixed"}, {"kg", "word"},
                          {"1,5", "symbol"},  {"-", "symbol"},    {"", "empty"},     {"...", "empty"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(Measures::GetCompactTokenShape(QString::fromUtf8(c.token)), QString::fromUtf8(c.shape));
    }
    EXPECT_EQ(Measures::GetCellShapeSignature(QStringLiteral("12 kg per day")), QStringLiteral("number-word-word"));
    // QString() equals any empty string, so this does not tell null from empty.
    EXPECT_EQ(Measures::GetCellShapeSignature(QStringLiteral(" ")), QString());
    EXPECT_EQ(Measures::SplitDisplayTokens(QStringLiteral(" 12\t(14)\r\n")), (QStringList{"12", "(14)"}));
    // The refused sets each depart in one way: mixed shapes, a nine-digit value, or a single value
    // with nothing beside it.
    EXPECT_TRUE(Measures::IsCompactRepeatedValueSet({"12", "14", "(16)"}));
    EXPECT_FALSE(Measures::IsCompactRepeatedValueSet({"12", "kg"}));
    EXPECT_FALSE(Measures::IsCompactRepeatedValueSet({"12", "123456789"}));
    EXPECT_FALSE(Measures::IsCompactRepeatedValueSet({"12"}));
    // One cell of the three, "12 14", counts; the five single letters do not.
    EXPECT_DOUBLE_EQ(Measures::CalculateDuplicateCompactTokenPenalty(GridRows({{"a", "12 14", "x y z w v"}})), 1.0 / 3.0);
}

TEST(PdfLexoraTableQualityMeasuresTest, ColumnMeasures)
{
    // The third column is blank and the fourth holds only "~x", which does not count as content,
    // so 2 of 4 columns are empty. Type consistency is averaged over the two filled columns alone,
    // giving 5/6.
    const auto rows = GridRows({{"North", "12", "", "~x"}, {"South", "x1", "", ""}, {"East", "7", "", ""}});
    EXPECT_DOUBLE_EQ(Measures::CalculateEmptyColumnRatio(rows, 4), 0.5);
    EXPECT_EQ(Measures::CalculateEmptyColumnRatio({}, 4), 1.0);
    // "North", "South", "East" are words; 12 and 7 numbers beside the mixed x1.
    EXPECT_DOUBLE_EQ(Measures::CalculateTypeConsistencyScore(rows, 4), (1.0 + 2.0 / 3.0) / 2.0);
    EXPECT_DOUBLE_EQ(Measures::CalculateHeaderCoverageScore(*GridTable({{"A", "", "B"}, {"1", "2", "3"}}, 1), 3),
                     2.0 / 3.0);
    // Without a flagged header row the coverage is 0, even though the first row has text.
    EXPECT_EQ(Measures::CalculateHeaderCoverageScore(*GridTable({{"A", "B"}, {"1", "2"}}), 2), 0.0);
}

TEST(PdfLexoraTableQualityMeasuresTest, HeaderBandsAndBodyRows)
{
    struct Case { const char* name; std::vector<QStringList> grid; int headers; qint32 band; };
    // The band may reach past the flagged rows: "Spring", "Autumn" and "Total" hold no figures, so
    // one flagged row becomes a band of two, ended by the figures of "North".
    const Case cases[] = {
        {"a label row under the flagged header",
         {{"Region", "Sales", "", ""}, {"", "Spring", "Autumn", "Total"}, {"North", "12", "15", "27"},
          {"South", "9", "11", "20"}}, 1, 2},
        {"values end the band", Sales(), 1, 1},
        {"no flag: the first row still heads", Sales(), 0, 1},
        {"two rows: the flagged ones", {{"Region", "Q1"}, {"Spring", "Autumn"}}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Measures::InferPhysicalHeaderBandRowCount(*GridTable(c.grid, c.headers)), c.band);
    }
    EXPECT_TRUE(Measures::IsLikelyLogicalBodyDataRow(GridRows({{"North", "12", "15"}}).front(), 3));
    EXPECT_FALSE(Measures::IsLikelyLogicalBodyDataRow(GridRows({{"North", "side", ""}}).front(), 3));
    EXPECT_TRUE(Measures::IsLikelyPhysicalHeaderBandRow(GridRows({{"Region", "Sales", "Total"}}).front(), 3));
    // Years count as figures, so a heading made of them is not taken for a band row.
    EXPECT_FALSE(Measures::IsLikelyPhysicalHeaderBandRow(GridRows({{"Region", "2024", "2025"}}).front(), 3));
}

TEST(PdfLexoraTableQualityMeasuresTest, ParagraphsReadAsRows)
{
    EXPECT_TRUE(Measures::IsCollapsedParagraphLeakRow(GridRows({{Sentence, "", "", ""}}).front(), 4));
    // The same sentence in the second column is no leak, and neither is a three-word one in the
    // first.
    EXPECT_FALSE(Measures::IsCollapsedParagraphLeakRow(GridRows({{"", Sentence, "", ""}}).front(), 4));
    EXPECT_FALSE(Measures::IsCollapsedParagraphLeakRow(GridRows({{"Checked in March.", "", "", ""}}).front(), 4));
}

TEST(PdfLexoraTableQualityMeasuresTest, AFirstColumnThatSwallowedTheData)
{
    const auto collapsed = GridTable({{"Region", "Q1", "Q2", "Q3"},
                                      {"North 12 15 18 21", "", "", ""},
                                      {"South 9 11 14 16", "", "", ""},
                                      {"East 7 8 9 10", "", "", ""},
                                      {"West 5 6 7 8", "", "", ""}},
                                     1);
    // 0.35 + 0.3 + 0.25 x 1 + 0.25 x (0.55 - 0.25)
    EXPECT_DOUBLE_EQ(Measures::CalculateCollapsedLeadingColumnPenalty(*collapsed), 0.35 + 0.3 + 0.25 + 0.25 * 0.3);
    // Exactly zero for this two-row grid, whereas the sales table, also with one token per cell,
    // is charged 0.0625.
    EXPECT_EQ(Measures::CalculateCollapsedLeadingColumnPenalty(*GridTable({{"a", "b", "c"}, {"1", "2", "3"}}, 1)), 0.0);
}

} // namespace
} // namespace qzo
