#include "pdf/blocks/PdfLexoraListOrdinal.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using Style = KvdListNumberStyle;

struct OrdinalCase
{
    const char* Marker;
    std::optional<Style> ListStyle; // of the list the marker would continue
    std::optional<Style> Expected;  // none: the marker counts in no way
    int Value;
};

// Letters that are also roman numerals count as the list they continue counts; a list beginning
// with one counts in letters, unless it begins with i.
TEST(PdfLexoraListOrdinalTest, ReadsTheNumberAndTheWayOfCounting)
{
    const OrdinalCase cases[] = {
        {"4", {}, Style::Decimal, 4},
        {"0", {}, Style::Decimal, 0},
        {"c", {}, Style::LowerAlpha, 3},
        {"C", {}, Style::UpperAlpha, 3},
        {"i", {}, Style::LowerRoman, 1},
        {"I", {}, Style::UpperRoman, 1},
        {"i", Style::LowerAlpha, Style::LowerAlpha, 9},
        {"v", {}, Style::LowerAlpha, 22},
        {"v", Style::LowerRoman, Style::LowerRoman, 5},
        {"IV", {}, Style::UpperRoman, 4},
        {"xii", Style::LowerRoman, Style::LowerRoman, 12},
        {"ab", {}, {}, 0},
        {"Iv", {}, {}, 0},
        {"vx", {}, {}, 0},
        {"", {}, {}, 0},
    };
    for (const OrdinalCase& c : cases) {
        SCOPED_TRACE(c.Marker);
        const auto ordinal = PdfLexoraListOrdinal::Read(QString::fromLatin1(c.Marker), c.ListStyle);
        ASSERT_EQ(ordinal.has_value(), c.Expected.has_value());
        if (ordinal) {
            EXPECT_EQ(ordinal->Style, *c.Expected);
            EXPECT_EQ(ordinal->Value, c.Value);
        }
    }
}

} // namespace
} // namespace qzo
