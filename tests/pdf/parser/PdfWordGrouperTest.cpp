/*
 * Checks how PdfWordGrouper joins positioned letters into words, by nearest neighbour and in
 * content order. A table of cases runs both groupings over the same page and compares the texts of
 * the words, so each case also shows where the two agree or part. Two further tests use the
 * nearest neighbour grouping alone, one for a great many letters in a tiny area and one for the
 * box and font of a word. The small builders at the top supply the geometry, and Page adds the
 * shared font names that the font indexes point into.
 */
#include "pdf/parser/PdfWordGrouper.h"

#include <QStringList>

#include "support/PdfRecordBuilders.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::Texts;

// The fonts the letters below are drawn in, by their index.
const std::vector<QString> kFontNames = {QStringLiteral("Helvetica"), QStringLiteral("Times-Roman"),
                                         QStringLiteral("ABCDEF+Times-Roman"), QString()};
// These indexes follow the order of kFontNames, so a name inserted there shifts the ones after it.
// kNameless picks the null string, which stands for a letter whose font has no name.
constexpr int kHelvetica = 0;
constexpr int kTimes = 1;
constexpr int kTimesSubset = 2;
constexpr int kNameless = 3;

// A letter of a 10-point font: 6 points wide unless told, baseline at y.
PdfParserLetter L(char32_t code, double x, double y, double width = 6.0, double size = 10.0, int font = kHelvetica)
{
    PdfParserLetter letter;
    letter.Code = code;
    letter.FontIndex = font;
    // The box reaches from a fifth of the size below the baseline to four fifths above it: size 10
    // at y = 100 gives 98 to 108. Its width is separate from the size, so a case can set the gap
    // to the next letter exactly.
    letter.Box = {x, y - 0.2 * size, x + width, y + 0.8 * size};
    letter.OriginX = x;
    letter.OriginY = y;
    letter.PointSize = size;
    return letter;
}

// A letter of the given font.
PdfParserLetter F(char32_t code, double x, double y, int font)
{
    return L(code, x, y, 6.0, 10.0, font);
}

// The text of one code as the parser gave it when it kept a string per letter.
QString Ucs4(char32_t code)
{
    // A code above 0xFFFF becomes two UTF-16 units, so the expected texts for such letters are
    // built by this conversion instead of being typed as literals.
    return QString::fromUcs4(&code, 1);
}

PdfParserPageText Page(std::vector<PdfParserLetter> letters)
{
    PdfParserPageText text;
    text.Letters = std::move(letters);
    text.FontNames = kFontNames;
    return text;
}

// The letters stand in drawing order, which matters only to some cases: c, b, a drawn at 12, 6 and
// 0 are "abc" for the nearest neighbour but three words in content order.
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
    // Both checks are non-fatal, so a failure in one grouping still lets the other report. The
    // case name is printed because the test's own name is just a number.
    EXPECT_EQ(Texts(PdfWordGrouper::GroupNearestNeighbour(Page(c.letters))), c.nearest) << c.name;
    EXPECT_EQ(Texts(PdfWordGrouper::GroupInContentOrder(Page(c.letters))), c.contentOrder) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfWordGrouperTest,
    ::testing::Values(
        GroupingCase{"touching letters form a word", {L(U'a', 0, 0), L(U'b', 6, 0), L(U'c', 12, 0)}, {"abc"}, {"abc"}},
        GroupingCase{"a space letter separates", {L(U'a', 0, 0), L(U' ', 6, 0, 1), L(U'b', 7, 0)}, {"a", "b"},
                     {"a", "b"}},
        GroupingCase{"a gap of a quarter size separates", {L(U'a', 0, 0), L(U'b', 8.5, 0)}, {"a", "b"}, {"a", "b"}},
        GroupingCase{"a gap of a tenth size joins", {L(U'a', 0, 0), L(U'b', 7, 0)}, {"ab"}, {"ab"}},
        GroupingCase{"kerning overlap joins", {L(U'A', 0, 0), L(U'V', 5, 0)}, {"AV"}, {"AV"}},
        GroupingCase{"another baseline separates", {L(U'a', 0, 0), L(U'b', 6, 5)}, {"a", "b"}, {"a", "b"}},
        GroupingCase{"letters drawn right to left still read left to right",
                     {L(U'c', 12, 0), L(U'b', 6, 0), L(U'a', 0, 0)}, {"abc"}, {"c", "b", "a"}},
        GroupingCase{"an overprinted (simulated bold) word is read once",
                     {L(U'o', 0, 0), L(U'n', 6, 0), L(U'o', 0.3, 0), L(U'n', 6.3, 0)}, {"on"}, {"on", "on"}},
        GroupingCase{"an overprint is found past a later letter near the same origin",
                     {L(U'i', 0, 0, 0.5), L(U'l', 0.5, 0, 0.5), L(U'i', 0.05, 0, 0.5)}, {"il"}, {"il", "i"}},
        GroupingCase{"two lines drawn interleaved",
                     {L(U'a', 0, 20), L(U'x', 0, 0), L(U'b', 6, 20), L(U'y', 6, 0)}, {"ab", "xy"},
                     {"a", "x", "b", "y"}},
        GroupingCase{"letters without size use their box height",
                     {L(U'a', 0, 0, 6, 0), L(U'b', 6, 0, 6, 0)}, {"ab"}, {"ab"}},
        GroupingCase{"a spelled-out ligature (zero-width letter sharing the next origin)",
                     {L(U'f', 0, 0), L(U'i', 6, 0, 0), L(U'x', 6, 0)}, {"fix"}, {"fix"}},
        GroupingCase{"white space only gives no word", {L(U' ', 0, 0), L(U'\t', 6, 0)}, {}, {}},
        GroupingCase{"letters of subsets of one font join", {F(U'a', 0, 0, kTimes), F(U'b', 6, 0.5, kTimesSubset)},
                     {"ab"}, {"ab"}},
        GroupingCase{"a letter without a font joins any font",
                     {F(U'a', 0, 0, kHelvetica), F(U'b', 6, 0.5, kNameless), F(U'c', 12, 0.5, kTimes)},
                     {"abc"}, {"abc"}},
        GroupingCase{"another font just off the baseline separates",
                     {F(U'a', 0, 0, kHelvetica), F(U'b', 6, 0.5, kTimes)}, {"a", "b"}, {"a", "b"}},
        GroupingCase{"another font on the very baseline joins", {F(U'a', 0, 0, kHelvetica), F(U'b', 6, 0, kTimes)},
                     {"ab"}, {"ab"}},
        GroupingCase{"a surrogate pair, a byte order mark (no text: white space) and a code past Unicode",
                     {L(0x1D400, 0, 0), L(0xFEFF, 6, 0, 1), L(U'b', 7, 0), L(0x110000, 13, 0)},
                     {Ucs4(0x1D400), QStringLiteral("b") + Ucs4(0x110000)},
                     {Ucs4(0x1D400), QStringLiteral("b") + Ucs4(0x110000)}},
        GroupingCase{"an overprint is the same text, whatever code spells it",
                     {L(0x110000, 0, 0), L(U'b', 6, 0), L(0x4110000, 0.3, 0)},
                     {Ucs4(0x110000) + QStringLiteral("b")}, {Ucs4(0x110000) + QStringLiteral("b"), Ucs4(0x4110000)}}),
    [](const ::testing::TestParamInfo<GroupingCase>& info) { return std::to_string(info.index); });

// Hundreds of thousands of letters packed into one point (lines of letters in a 0.01-point font,
// too far apart to be overprints of each other) are grouped without comparing every pair of them.
TEST(PdfWordGrouperPackedTest, LettersPackedIntoOnePointAreGroupedInBoundedWork)
{
    // This makes 625 * 720 = 450,000 letters. A line is 720 * 0.00125 = 0.9 points wide and the
    // lines step down by 624 * 0.00155, about 0.97 points, so all stay between 100 and 101 across
    // and 700 and 701 up.
    constexpr int lines = 625;
    constexpr int perLine = 720;
    std::vector<PdfParserLetter> letters;
    letters.reserve(lines * perLine);
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < perLine; ++i)
            letters.push_back(L(char32_t('a' + i % 26), 100.05 + 0.00125 * i, 700.99 - 0.00155 * line, 0.00125, 0.01));
    }
    const PdfParserPageText text = Page(letters);
    std::size_t grouped = 0;
    for (const PdfParserWord& word : PdfWordGrouper::GroupNearestNeighbour(text))
        grouped += word.Letters.size();
    // The letters of all words must add up to the letters put in, so one left out as a supposed
    // overprint makes the sum fall short.
    EXPECT_EQ(grouped, letters.size());
}

TEST(PdfWordGrouperWordTest, WordCarriesLettersBoxAndFirstFont)
{
    PdfParserLetter a = L(U'a', 10, 100);
    PdfParserLetter b = L(U'b', 16, 100);
    // The second letter differs in font and in box top, so the checks can tell which letter each
    // value comes from: the font from the first, the top of 112 from the second, since the first
    // ends at 108.
    b.FontIndex = kTimes;
    b.Box.Top = 112;
    const std::vector<PdfParserWord> words = PdfWordGrouper::GroupNearestNeighbour(Page({a, b}));
    // This one is fatal because the lines below index the first word.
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
