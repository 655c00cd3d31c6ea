#include "pdf/parser/PdfWordGrouper.h"

#include <QStringList>

#include "support/PdfRecordBuilders.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::Texts;

// A letter of a 10-point font: 6 points wide unless told, baseline at y.
PdfParserLetter L(const QString& text, double x, double y, double width = 6.0, double size = 10.0)
{
    PdfParserLetter letter;
    letter.Text = text;
    letter.FontName = QStringLiteral("Helvetica");
    letter.Box = {x, y - 0.2 * size, x + width, y + 0.8 * size};
    letter.OriginX = x;
    letter.OriginY = y;
    letter.PointSize = size;
    return letter;
}

struct GroupingCase
{
    const char* name;
    std::vector<PdfParserLetter> letters;
    QStringList nearest;
    QStringList contentOrder;
};

class PdfWordGrouperTest : public ::testing::TestWithParam<GroupingCase>
{
};

TEST_P(PdfWordGrouperTest, GroupsLetters)
{
    const GroupingCase& c = GetParam();
    EXPECT_EQ(Texts(PdfWordGrouper::GroupNearestNeighbour(c.letters)), c.nearest) << c.name;
    EXPECT_EQ(Texts(PdfWordGrouper::GroupInContentOrder(c.letters)), c.contentOrder) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfWordGrouperTest,
    ::testing::Values(
        GroupingCase{"touching letters form a word", {L("a", 0, 0), L("b", 6, 0), L("c", 12, 0)}, {"abc"}, {"abc"}},
        GroupingCase{"a space letter separates", {L("a", 0, 0), L(" ", 6, 0, 1), L("b", 7, 0)}, {"a", "b"}, {"a", "b"}},
        GroupingCase{"a gap of a quarter size separates", {L("a", 0, 0), L("b", 8.5, 0)}, {"a", "b"}, {"a", "b"}},
        GroupingCase{"a gap of a tenth size joins", {L("a", 0, 0), L("b", 7, 0)}, {"ab"}, {"ab"}},
        GroupingCase{"kerning overlap joins", {L("A", 0, 0), L("V", 5, 0)}, {"AV"}, {"AV"}},
        GroupingCase{"another baseline separates", {L("a", 0, 0), L("b", 6, 5)}, {"a", "b"}, {"a", "b"}},
        GroupingCase{"letters drawn right to left still read left to right",
                     {L("c", 12, 0), L("b", 6, 0), L("a", 0, 0)}, {"abc"}, {"c", "b", "a"}},
        GroupingCase{"an overprinted (simulated bold) word is read once",
                     {L("o", 0, 0), L("n", 6, 0), L("o", 0.3, 0), L("n", 6.3, 0)}, {"on"}, {"on", "on"}},
        GroupingCase{"two lines drawn interleaved",
                     {L("a", 0, 20), L("x", 0, 0), L("b", 6, 20), L("y", 6, 0)}, {"ab", "xy"}, {"a", "x", "b", "y"}},
        GroupingCase{"letters without size use their box height",
                     {L("a", 0, 0, 6, 0), L("b", 6, 0, 6, 0)}, {"ab"}, {"ab"}},
        GroupingCase{"a spelled-out ligature (zero-width letter sharing the next origin)",
                     {L("f", 0, 0), L("i", 6, 0, 0), L("x", 6, 0)}, {"fix"}, {"fix"}},
        GroupingCase{"white space only gives no word", {L(" ", 0, 0), L("\t", 6, 0)}, {}, {}}),
    [](const ::testing::TestParamInfo<GroupingCase>& info) { return std::to_string(info.index); });

TEST(PdfWordGrouperWordTest, WordCarriesLettersBoxAndFirstFont)
{
    PdfParserLetter a = L("a", 10, 100);
    PdfParserLetter b = L("b", 16, 100);
    b.FontName = QStringLiteral("Other");
    b.Box.Top = 112;
    const std::vector<PdfParserWord> words = PdfWordGrouper::GroupNearestNeighbour({a, b});
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].FontName, QStringLiteral("Helvetica"));
    EXPECT_EQ(words[0].Letters.size(), 2u);
    EXPECT_DOUBLE_EQ(words[0].Box.Left, 10);
    EXPECT_DOUBLE_EQ(words[0].Box.Right, 22);
    EXPECT_DOUBLE_EQ(words[0].Box.Top, 112);
    EXPECT_DOUBLE_EQ(words[0].Box.Bottom, 98);
}

} // namespace
} // namespace qzo
