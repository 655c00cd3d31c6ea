#include "pdf/parser/PdfParserLetter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qzo {
namespace {

// The text a letter had when the parser kept one string per letter.
QString Ucs4(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

bool IsBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

PdfParserLetter Letter(char32_t code)
{
    PdfParserLetter letter;
    letter.Code = code;
    return letter;
}

// Every code of the Basic Multilingual Plane, a spread over the other planes, the edges of the
// odd ranges and codes past Unicode, up to the largest.
std::vector<char32_t> CodesToCheck()
{
    std::vector<char32_t> codes;
    for (char32_t code = 0; code <= 0xFFFF; ++code)
        codes.push_back(code);
    for (char32_t code = 0x10000; code <= 0x10FFFF; code += 0x101)
        codes.push_back(code);
    for (char32_t code : {0x10000u, 0x10FFFEu, 0x10FFFFu, 0x110000u, 0x4110000u, 0xFEFF0000u, 0xFFFE0000u,
                          0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
        codes.push_back(code);
    for (unsigned long long code = 0x110000; code <= 0xFFFFFFFFull; code += 0x10003)
        codes.push_back(char32_t(code));
    return codes;
}

TEST(PdfParserLetterTest, TextAndWhiteSpaceAreThoseOfTheCodeReadAsUcs4)
{
    int mismatches = 0;
    for (const char32_t code : CodesToCheck()) {
        const PdfParserLetter letter = Letter(code);
        const QString expected = Ucs4(code);
        QString appended = QStringLiteral("x");
        letter.AppendTextTo(appended);
        const bool same = letter.Text() == expected && appended == QStringLiteral("x") + expected
            && letter.IsWhiteSpace() == IsBlank(expected);
        EXPECT_TRUE(same) << std::hex << uint(code);
        if (!same && ++mismatches == 10)
            break;
    }
}

TEST(PdfParserLetterTest, SameTextIsTheTextsComparedWhateverTheCodes)
{
    struct Pair
    {
        char32_t a;
        char32_t b;
    };
    // Codes past Unicode and the byte order marks read as texts other codes share.
    ASSERT_EQ(Ucs4(0x110000), Ucs4(0x4110000));
    ASSERT_EQ(Ucs4(0xFEFF), Ucs4(0xFFFE0000));
    for (const Pair& pair : {Pair{U'a', U'a'}, Pair{U'a', U'b'}, Pair{0xD800, 0xD800}, Pair{0xD800, 0xFFFD},
                             Pair{0x1D400, 0xD835}, Pair{0x110000, 0x4110000}, Pair{0x110000, 0xDC00},
                             Pair{0xFEFF, 0xFFFE0000}, Pair{0xFEFF, 0}, Pair{0xFFFFFFFF, 0xFFFD}}) {
        EXPECT_EQ(Letter(pair.a).HasSameText(Letter(pair.b)), Ucs4(pair.a) == Ucs4(pair.b))
            << std::hex << uint(pair.a) << " " << uint(pair.b);
        EXPECT_EQ(Letter(pair.b).HasSameText(Letter(pair.a)), Ucs4(pair.a) == Ucs4(pair.b));
    }
}

} // namespace
} // namespace qzo
