/*
 * Checks how a list marker is recognised and cut off the item text. Parsing a string relies on
 * characters and punctuation alone; parsing a positioned line also uses the order, fonts and
 * distances of its words, which reveals markers the text cannot show. The marker test for single
 * words and the spacing test are also called directly, to pin down their limits. A rejected line
 * yields the unordered kind and an empty item text.
 */
#include "blocks/BlockFixtures.h"
#include "kvd/KvdTestRuns.h"
#include "pdf/blocks/PdfLexoraListParser.h"

#include <gtest/gtest.h>

#include <optional>

namespace qzo {
namespace {

constexpr auto Ordered = KvdListKind::Ordered;
constexpr auto Unordered = KvdListKind::Unordered;

struct TextCase
{
    const char* Text;
    std::optional<KvdListKind> Kind; // none: not an item
    // The empty default is also the expected item text of rejected rows, so they can leave it out.
    const char* Item = "";
};

// A dash or a number with punctuation needs a space after it, while the round bullet may touch the
// text. A number without punctuation, as in "12 apples", is rejected here because a string does
// not tell how wide the space is. A marker with nothing but blanks behind it is no item.
TEST(PdfLexoraListParserTest, ReadsMarkersFromText)
{
    const std::vector<TextCase> cases = {
        {"\u2022 First point", Unordered, "First point"},
        {"\u2022First point", Unordered, "First point"},
        {"\uF0B7 Symbol font bullet", Unordered, "Symbol font bullet"},
        {"  - dashed item  ", Unordered, "dashed item"},
        {"\u2013 en dash item", Unordered, "en dash item"},
        {"-glued hyphen", std::nullopt},
        {"[x] Done", Unordered, "Done"},
        {"[ ] Open", Unordered, "Open"},
        {"\u2610 Box", Unordered, "Box"},
        {"1. First", Ordered, "First"},
        {"12) Twelfth", Ordered, "Twelfth"},
        {"(a) Apples", Ordered, "Apples"},
        {"a) Apples", Ordered, "Apples"},
        {"(iv) Fourth", Ordered, "Fourth"},
        {"iv. Fourth", Ordered, "Fourth"},
        {"XII. Twelfth", Ordered, "Twelfth"},
        {"12345. Too long a number", std::nullopt},
        {"1.Glued", std::nullopt},
        {"12 apples", std::nullopt},
        {"\u2022   ", std::nullopt},
        {"-", std::nullopt},
        {"x", std::nullopt},
        {"Plain text line", std::nullopt},
    };

    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const PdfLexoraListParser::Result result = PdfLexoraListParser::TryParse(QString::fromUtf8(c.Text));
        EXPECT_EQ(result.Accepted, c.Kind.has_value());
        EXPECT_EQ(result.Kind, c.Kind.value_or(Unordered));
        EXPECT_EQ(result.ItemText, QString::fromUtf8(c.Item));
    }
}

// Height and point size are both 10 by default, so a test must change one of them to show which is
// used.
PdfLexoraWord MakeWord(const QString& text, double left, double right, const QString& font = "Helvetica")
{
    PdfLexoraWord word;
    word.Text = text;
    word.FontName = font;
    word.Left = left;
    word.Right = right;
    word.Top = 510.0;
    word.Bottom = 500.0;
    word.PointSize = 10.0;
    return word;
}

// A positioned line whose text is the words joined by spaces, as line building makes it.
PdfLexoraTextLinePtr WordLine(const std::vector<PdfLexoraWord>& words)
{
    QStringList texts;
    for (const PdfLexoraWord& word : words)
        texts << word.Text;
    // The text keeps the order of the given words, and the line's left edge comes from the first
    // of them, so the list must not be empty.
    return std::make_shared<const PdfLexoraTextLine>(texts.join(u' '), words, words.front().Left, 510.0, 500.0, 10.0,
                                                     qint32(words.size()), false);
}

// The number at the tab stop is 90 - 82 = 8 points from its text and passes 4.5; with a word space
// it is 85 - 82 = 3 and fails. Words are taken from left to right, not in stored order, and blank
// ones are skipped before the marker is sought. The letter o is a bullet only in a symbol font,
// whose name is matched regardless of case.
TEST(PdfLexoraListParserTest, ReadsMarkersFromTheFirstWord)
{
    struct Case
    {
        const char* Name;
        PdfLexoraTextLinePtr Line;
        std::optional<KvdListKind> Kind;
        const char* Item = "";
    };
    const std::vector<Case> cases = {
        // max(3, 0.45 * 10) = 4.5 points between the number and the text make it a list number.
        {"number at a tab stop", WordLine({MakeWord("12", 72, 82), MakeWord("Apples", 90, 120), MakeWord("and", 123, 138)}),
         Ordered, "Apples and"},
        {"number with a word space", WordLine({MakeWord("12", 72, 82), MakeWord("apples", 85, 115)}), std::nullopt},
        {"symbol font o", WordLine({MakeWord("o", 72, 77, "Wingdings-Regular"), MakeWord("Item", 80, 100)}), Unordered,
         "Item"},
        {"upper-case WING font", WordLine({MakeWord("O", 72, 77, "MTWINGS"), MakeWord("Item", 80, 100)}), Unordered,
         "Item"},
        {"o in a text font", WordLine({MakeWord("o", 72, 77), MakeWord("Item", 80, 100)}), std::nullopt},
        {"unmapped glyph", WordLine({MakeWord("(cid:127)", 72, 80), MakeWord("Item", 84, 100)}), Unordered, "Item"},
        {"private-use glyph", WordLine({MakeWord(QString(QChar(0xF076)), 72, 77), MakeWord("Item", 80, 100)}),
         Unordered, "Item"},
        {"words out of order", WordLine({MakeWord("Item", 84, 100), MakeWord("(cid:127)", 72, 80)}), Unordered,
         "Item"},
        {"blank words skipped", WordLine({MakeWord(" ", 60, 62), MakeWord("(CID:9)", 72, 80), MakeWord("Item", 84, 100)}),
         Unordered, "Item"},
        {"only a marker", WordLine({MakeWord("(cid:127)", 72, 80), MakeWord(" ", 84, 100)}), std::nullopt},
        {"no position", PdfLexoraTextLine::FromText("(cid:127) Item"), std::nullopt},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const PdfLexoraListParser::Result result = PdfLexoraListParser::TryParse(*c.Line);
        EXPECT_EQ(result.Accepted, c.Kind.has_value());
        EXPECT_EQ(result.Kind, c.Kind.value_or(Unordered));
        // "Apples and" shows that all words after the marker are joined again, not just the next
        // one.
        EXPECT_EQ(result.ItemText, QString::fromUtf8(c.Item));
    }
}

// A bare number may have one digit but not four, while four digits with a colon pass. Letters
// count if there is just one or if they are roman numerals of limited length: the seven in
// "mcmxcix." pass, the nine in "ivxlcdmiv." do not.
TEST(PdfLexoraListParserTest, MarkerWords)
{
    const std::vector<std::pair<const char*, std::optional<KvdListKind>>> cases = {
        {"\u2022", Unordered}, {"*", Unordered},  {"\u25E6", Unordered}, {"[X]", Unordered}, {"\u2612", Unordered},
        {"7", Ordered},        {"2024:", Ordered}, {"b)", Ordered},      {"(ii)", Ordered},  {"mcmxcix.", Ordered},
        {"(12)", Ordered},     {"1234", std::nullopt}, {"ab.", std::nullopt}, {"ivxlcdmiv.", std::nullopt},
        {"(cid", std::nullopt}, {"", std::nullopt}, {"Item", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // Starts as the kind that failure must not leave behind, so the check below proves that
        // the call sets the output even when it returns false.
        KvdListKind kind = Ordered;
        EXPECT_EQ(PdfLexoraListParser::TryGetMarkerKind(MakeWord(QString::fromUtf8(text), 0, 5), kind),
                  expected.has_value());
        EXPECT_EQ(kind, expected.value_or(Unordered));
    }
}

TEST(PdfLexoraListParserTest, DetachedSpacingFallsBackToWordHeights)
{
    PdfLexoraWord marker = MakeWord("3", 72, 77);
    // With no point size on the marker, the heights of the words take over. The next word still
    // has point size 10, which would ask for only 4.5 points.
    marker.PointSize = 0.0;
    PdfLexoraWord next = MakeWord("Item", 83, 100);
    next.Top = 520.0; // 20 high: needs max(3, 9) points
    // The distance is 83 - 77 = 6, short of 0.45 * 20 = 9. Moving the word to 86 gives exactly 9,
    // which is enough.
    EXPECT_FALSE(PdfLexoraListParser::HasDetachedMarkerSpacing(marker, next));
    next.Left = 86.0;
    EXPECT_TRUE(PdfLexoraListParser::HasDetachedMarkerSpacing(marker, next));
}

} // namespace
} // namespace qzo
