/*
 * Checks how the words and text read from a PDF page become text lines, with a fake page in place
 * of a parsed one. A test fills the page's word and text fields, and a name put in
 * FailingOperations makes the matching read fail. TryExtractPositionedLines works on NearestWords
 * and answers trouble with an empty list, while ExtractFallbackLines tries one text source after
 * another. GoogleTest builds a new fixture for each test, so page settings last for one test but
 * pile up within it.
 */
#include "pdf/extraction/PdfLexoraTextExtractor.h"
#include "pdf/parser/PdfParserError.h"
#include "support/FakePdfPage.h"
#include "support/PdfRecordBuilders.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::Texts;

using test::FakePdfPage;
using test::ParserWord;
using test::Word;

class PdfLexoraTextExtractorTest : public ::testing::Test
{
protected:
    PdfLexoraTextExtractor m_extractor;
    FakePdfPage m_page;
};

TEST_F(PdfLexoraTextExtractorTest, PositionedLinesFromParserWords)
{
    // The right-hand word is listed first, so "Hello world" shows that lines follow position, not
    // parser order. SourceIndex still gives the place in this list, hence 1 for "Hello".
    m_page.NearestWords = {ParserWord(QStringLiteral("world"), 110, 700, 10, QStringLiteral("Arial-BoldMT")),
                           ParserWord(QStringLiteral("Hello"), 72, 700, 10, QStringLiteral("Arial-BoldMT")),
                           ParserWord(QStringLiteral("Next"), 72, 680)};
    const auto lines = m_extractor.TryExtractPositionedLines(m_page);
    ASSERT_EQ(Texts(lines), QStringList({"Hello world", "Next"}));
    const PdfLexoraWord& hello = lines[0]->Words()[0];
    EXPECT_EQ(hello.SourceIndex, 1);
    EXPECT_DOUBLE_EQ(hello.PointSize, 10);
    EXPECT_DOUBLE_EQ(hello.BaselineY, 700);
    EXPECT_DOUBLE_EQ(hello.Left, 72);
    // The top is 8 above the baseline, not the full point size of 10, so it can't be worked out as
    // baseline plus size.
    EXPECT_DOUBLE_EQ(hello.Top, 708);
    EXPECT_TRUE(hello.IsBold);
    EXPECT_EQ(hello.FontName, QStringLiteral("Arial-BoldMT"));
    EXPECT_TRUE(lines[0]->IsBold());
    EXPECT_FALSE(lines[1]->IsBold());
}

TEST_F(PdfLexoraTextExtractorTest, BlankWordsKeepTheirNumbers)
{
    // The entity has to be decoded before the test for blank text, or "&nbsp;" would survive as a
    // word. Numbers are given before blanks are dropped, so "kept" stays 2.
    m_page.NearestWords = {ParserWord(QStringLiteral(" "), 0, 700), ParserWord(QStringLiteral("&nbsp;"), 20, 700),
                           ParserWord(QStringLiteral("kept"), 72, 700)};
    const auto lines = m_extractor.TryExtractPositionedLines(m_page);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->Words()[0].SourceIndex, 2);
}

// A size of 0 is no size; a baseline below the page's bottom edge is still where the word stands.
TEST_F(PdfLexoraTextExtractorTest, LetterMediansWithUnusableValues)
{
    PdfParserWord sizeless = ParserWord(QStringLiteral("low"), 72, 0);
    // Each letter is changed, so the medians can only be 0 and -3, whatever the length of the
    // word.
    for (PdfParserLetter& letter : sizeless.Letters) {
        letter.PointSize = 0;
        letter.OriginY = -3;
    }
    EXPECT_DOUBLE_EQ(PdfLexoraTextExtractor::GetPointSize(sizeless), 0);
    EXPECT_DOUBLE_EQ(PdfLexoraTextExtractor::GetBaselineY(sizeless), -3);

    m_page.NearestWords = {sizeless};
    const auto lines = m_extractor.TryExtractPositionedLines(m_page);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->Words()[0].LineY(), -3);
    // No letter size: the line's size comes from the word's height.
    EXPECT_DOUBLE_EQ(lines[0]->FontSize(), lines[0]->Words()[0].Height());
}

TEST_F(PdfLexoraTextExtractorTest, DuplicateWordsAtOnePlaceAreDroppedOnce)
{
    // The second word is 0.5 to the right and 0.3 up, and its top is 2.3 higher, yet it counts as
    // the same word. A shift of 3 makes a separate word, and so does other text in the same box.
    PdfLexoraWord first = Word(QStringLiteral("Total"), 100, 500, 130, 510, 0);
    PdfLexoraWord second = Word(QStringLiteral("Total"), 100.5, 500.3, 130.5, 512.3, 1);
    second.BaselineY = 500.3;
    PdfLexoraWord shifted = Word(QStringLiteral("Total"), 103, 500, 133, 510, 2);
    PdfLexoraWord other = Word(QStringLiteral("Sum"), 100, 500, 130, 510, 3);
    const auto kept = PdfLexoraTextExtractor::RemoveDuplicateWords({first, second, shifted, other});
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].SourceIndex, 0);
    EXPECT_EQ(kept[1].SourceIndex, 2);
    EXPECT_EQ(kept[2].SourceIndex, 3);
}

// A word taller than the page spans more grid cells than a 64-bit count can hold.
TEST_F(PdfLexoraTextExtractorTest, DuplicateOfAHugeWordIsFoundWithoutOverflow)
{
    const PdfLexoraWord small = Word(QStringLiteral("Total"), 100, 500, 130, 510, 0);
    PdfLexoraWord huge = Word(QStringLiteral("Total"), 100, -1e12, 130, 1e12, 1);
    // With the baseline at 500 and the same left and right edges, the two words differ in their
    // vertical extent alone.
    huge.BaselineY = 500;
    const auto kept = PdfLexoraTextExtractor::RemoveDuplicateWords({small, huge});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].SourceIndex, 0);
}

TEST_F(PdfLexoraTextExtractorTest, BoldFontNames)
{
    // The weight word may stand anywhere in the name and in any letter case, as in "DemiCondensed"
    // and "HEAVY".
    for (const char* name : {"Arial-BoldMT", "Inter Black", "Futura-DemiCondensed", "Gill HEAVY"}) {
        EXPECT_TRUE(PdfLexoraTextExtractor::IsBold(QString::fromLatin1(name))) << name;
    }
    for (const QString& name : {QStringLiteral("Helvetica"), QString()}) {
        EXPECT_FALSE(PdfLexoraTextExtractor::IsBold(name));
    }
}

TEST_F(PdfLexoraTextExtractorTest, NormalizesEntitiesAndNoBreakSpaces)
{
    EXPECT_EQ(PdfLexoraTextExtractor::NormalizeExtractedText(QStringLiteral("a&amp;b\u00A0")), QStringLiteral("a&b"));
    // Decimal 65 is "A" and hexadecimal 42 is "B". An entity that isn't known stays as written,
    // and the outer spaces go.
    EXPECT_EQ(PdfLexoraTextExtractor::NormalizeExtractedText(QStringLiteral(" &#65;&#x42;&lt;&unknown; ")),
              QStringLiteral("AB<&unknown;"));
    EXPECT_EQ(PdfLexoraTextExtractor::NormalizeExtractedText(QString()), QString());
}

TEST_F(PdfLexoraTextExtractorTest, SplitLinesAtEveryKindOfBreak)
{
    // CR LF counts as one break; taken as two, it would put an empty line after "a".
    EXPECT_EQ(PdfLexoraTextExtractor::SplitLines(QStringLiteral("a\r\nb\rc\nd")), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(PdfLexoraTextExtractor::SplitLines(QStringLiteral("a\r\n\r\nb")), QStringList({"a", "", "b"}));
}

TEST_F(PdfLexoraTextExtractorTest, ParserFailureOrAllBlankWordsGiveNoPositionedLines)
{
    m_page.NearestWords = {ParserWord(QStringLiteral(" "), 0, 700)};
    EXPECT_TRUE(m_extractor.TryExtractPositionedLines(m_page).empty());
    // A usable word is put back first, so the empty result below can only come from the failing
    // read.
    m_page.NearestWords = {ParserWord(QStringLiteral("fine"), 0, 700)};
    m_page.FailingOperations = {QStringLiteral("NearestNeighbourWords")};
    EXPECT_TRUE(m_extractor.TryExtractPositionedLines(m_page).empty());
}

TEST_F(PdfLexoraTextExtractorTest, FallbackTakesContentOrderThenRawThenWords)
{
    m_page.ContentText = QStringLiteral("first\nsecond");
    m_page.Raw = QStringLiteral("raw");
    m_page.PlainWords = {ParserWord(QStringLiteral("w1"), 0, 0), ParserWord(QStringLiteral("w2"), 20, 0)};
    EXPECT_EQ(Texts(m_extractor.ExtractFallbackLines(m_page)), QStringList({"first", "second"}));

    // A failed read moves on to the next source instead of ending the call.
    m_page.FailingOperations = {QStringLiteral("ContentOrderText")};
    EXPECT_EQ(Texts(m_extractor.ExtractFallbackLines(m_page)), QStringList({"raw"}));

    // Blank raw text counts as no text. ContentOrderText is still failing here, so the plain words
    // are used, joined by a space and without a position.
    m_page.Raw = QStringLiteral("  ");
    const auto lines = m_extractor.ExtractFallbackLines(m_page);
    EXPECT_EQ(Texts(lines), QStringList({"w1 w2"}));
    EXPECT_FALSE(lines[0]->HasPosition());

    // With nothing left to read, the result is one empty line, not an empty list.
    m_page.PlainWords.clear();
    EXPECT_EQ(Texts(m_extractor.ExtractFallbackLines(m_page)), QStringList({""}));

    // Both text reads now fail and there are no words, so the error reaches the caller in place of
    // the empty line above.
    m_page.FailingOperations << QStringLiteral("RawText");
    EXPECT_THROW(m_extractor.ExtractFallbackLines(m_page), PdfParserError);
}

} // namespace
} // namespace qzo
