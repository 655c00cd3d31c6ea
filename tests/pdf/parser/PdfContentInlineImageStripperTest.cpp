/*
 * Runs the inline image stripper over short content streams and compares both the remaining bytes
 * and the number of images taken out.
 */
#include "pdf/parser/PdfContentInlineImageStripper.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

struct StripCase
{
    const char* Name;
    QByteArray Content;
    QByteArray Expected;
    int Removed;
};

class PdfContentInlineImageStripperTest : public ::testing::TestWithParam<StripCase>
{
};

TEST_P(PdfContentInlineImageStripperTest, TakesOutInlineImagesOnly)
{
    // Starts at a count no case expects, so a Strip that leaves it unset fails even where nothing
    // is removed.
    int removed = -1;
    EXPECT_EQ(PdfContentInlineImageStripper::Strip(GetParam().Content, &removed), GetParam().Expected);
    EXPECT_EQ(removed, GetParam().Removed);
}

// A closed image leaves one space, keeping its neighbours apart: "q BI ... EI Q" becomes q, three
// spaces, Q. An unclosed one leaves nothing but still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfContentInlineImageStripperTest,
    ::testing::Values(
        StripCase{"NoImage", "BT (BI ID EI) Tj ET", "BT (BI ID EI) Tj ET", 0},
        StripCase{"OneImage", "q BI /W 1 /H 1 /BPC 8 /CS /G ID \x80 EI Q", "q   Q", 1},
        // Data holding "EI" inside a word, and a name and string with BI in them, are not ends.
        StripCase{"LookalikesInData", "BI /W 2 /H 1 ID xEIx\nEI\n(BI) Tj /BI Do", " \n(BI) Tj /BI Do", 1},
        StripCase{"TwoImages", "BI ID a EI 1 0 0 1 0 0 cm BI ID b EI", "  1 0 0 1 0 0 cm  ", 2},
        StripCase{"NoEndTakesTheRest", "BT ET BI /W 1 ID abc", "BT ET ", 1},
        StripCase{"CommentHidesKeyword", "% BI ID\nBT ET", "% BI ID\nBT ET", 0}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace qzo
