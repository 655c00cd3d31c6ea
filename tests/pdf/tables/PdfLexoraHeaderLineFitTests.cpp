#include "pdf/tables/PdfLexoraHeaderLineFit.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace test;
using Fit = PdfLexoraHeaderLineFit;

struct FitCase
{
    std::string Name;
    const char* Line; // words of the line above the body, as BoxedLines records them
    bool Expected;
};

void PrintTo(const FitCase& item, std::ostream* out)
{
    *out << item.Name;
}

// A four-column body in a narrow page column: an id, wrapped notes, a state and a reference. The
// gaps between its columns are narrower than a line is high.
PdfLexoraTextLineList NarrowBody()
{
    return BoxedLines({
        {600.0, 613.2, "M-6204@78.1-106.0 Drainage@130.4-166.0 flood@168.5-190.8 no@204.2-214.0 G-7909@258.9-287.9"},
        {588.0, 601.2, "results@130.4-158.0 Abbey@160.5-184.0"},
        {560.0, 573.2, "X-482@78.1-101.0 Boilers@130.4-158.0 locks@160.5-180.0 yes@204.2-246.7 Z-5361@258.9-286.0"},
        {532.0, 545.2, "Z-110@78.1-108.7 Staff@130.4-150.0 Marsh@152.5-176.0 Open@204.2-224.0 I-1681@258.9-282.0"},
    });
}

class PdfLexoraHeaderLineFitTest : public testing::TestWithParam<FitCase>
{
};

TEST_P(PdfLexoraHeaderLineFitTest, LineAboveTheBodyLinesUpWithItsColumnsOrNot)
{
    const FitCase& item = GetParam();
    const PdfLexoraTextLinePtr line = BoxedLines({{625.0, 638.2, item.Line}}).front();
    EXPECT_EQ(Fit::LinesUpWithColumns(*line, NarrowBody()), item.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfLexoraHeaderLineFitTest,
    testing::Values(
        // Labels set closer than a line is high, each starting at its column's edge.
        FitCase{"LabelsCloserThanALineHigh",
                "Order@78.1-103.4 no.@105.8-118.2 Notes@130.4-153.1 State@204.2-224.8 Ref.@258.9-275.5", true},
        // A numbered heading whose wide space after the number lies in a gap but at neither edge.
        FitCase{"NumberedHeadingOverTheGap", "8.9@78.1-112.0 Accounts@120.0-170.0 appendix@173.0-188.0", false},
        // Prose whose words run on over the gaps between the columns.
        FitCase{"ProseOverTheColumns",
                "Some@78.1-98.0 residents@100.5-140.0 most@142.5-162.0 trends@164.5-192.0 about@194.5-220.0", false}),
    CaseName());

} // namespace
} // namespace qzo
