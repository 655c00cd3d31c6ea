/*
 * Checks small measurements on text lines: typical height, gap between neighbours, word count and
 * the next line with text. Geometry tests place lines through Line, whose numbers are left, bottom
 * and height.
 */
#include "pdf/PdfLexoraTextLineMetrics.h"

#include <QStringList>

#include "support/PdfRecordBuilders.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::Line;

// A line without a position or with zero height is left out; if none remains, 10 is returned.
// Heights 8, 14 and 12 give 12, and the even pair 8 and 12 averages to 10.
TEST(PdfLexoraTextLineMetricsTest, MedianLineHeightUsesPositionedLinesWithAHeight)
{
    const PdfLexoraTextLinePtr unpositioned = PdfLexoraTextLine::FromText(u"plain"_qs);
    const PdfLexoraTextLinePtr flat = Line(u"flat"_qs, 0, 50, 0);

    EXPECT_DOUBLE_EQ(PdfLexoraTextLineMetrics::GetMedianLineHeight({}), 10.0);
    EXPECT_DOUBLE_EQ(PdfLexoraTextLineMetrics::GetMedianLineHeight({unpositioned, flat}), 10.0);
    EXPECT_DOUBLE_EQ(PdfLexoraTextLineMetrics::GetMedianLineHeight(
                         {Line(u"a"_qs, 0, 0, 8), unpositioned, Line(u"b"_qs, 0, 20, 14), flat, Line(u"c"_qs, 0, 40, 12)}),
                     12.0);
    EXPECT_DOUBLE_EQ(PdfLexoraTextLineMetrics::GetMedianLineHeight({Line(u"a"_qs, 0, 0, 8), Line(u"b"_qs, 0, 20, 12)}),
                     10.0);
}

// The lower line's top is 78 + 10 = 88, which leaves 12 below the bottom at 100. The overlapping
// line reaches up to 105, and its gap of -5 becomes 0.
TEST(PdfLexoraTextLineMetricsTest, VerticalGapIsNeverNegative)
{
    const PdfLexoraTextLinePtr upper = Line(u"upper"_qs, 0, 100, 10); // bottom 100
    EXPECT_DOUBLE_EQ(PdfLexoraTextLineMetrics::VerticalGap(*upper, *Line(u"lower"_qs, 0, 78, 10)), 12.0);
    EXPECT_DOUBLE_EQ(PdfLexoraTextLineMetrics::VerticalGap(*upper, *Line(u"overlap"_qs, 0, 95, 10)), 0.0);
}

TEST(PdfLexoraTextLineMetricsTest, CountWordsSplitsAtSpacesAndTabsOnly)
{
    EXPECT_EQ(PdfLexoraTextLineMetrics::CountWords(u"one\ttwo  three"_qs), 3);
    EXPECT_EQ(PdfLexoraTextLineMetrics::CountWords(u"  lead and trail\t"_qs), 3);
    // Neither a no-break space nor a line feed separates words here, so this counts as one.
    EXPECT_EQ(PdfLexoraTextLineMetrics::CountWords(u"no\u00A0break\nnewline"_qs), 1);
    EXPECT_EQ(PdfLexoraTextLineMetrics::CountWords(QString()), 0);
}

// The search includes the start index itself: 0 returns the first line at once. A no-break space
// counts as blank, unlike in CountWords. A start past the end gives null, as does a tail of blank
// lines.
TEST(PdfLexoraTextLineMetricsTest, FindNextNonBlankLineSkipsBlankTexts)
{
    const PdfLexoraTextLinePtr first = PdfLexoraTextLine::FromText(u"first"_qs);
    const PdfLexoraTextLinePtr blank = PdfLexoraTextLine::FromText(u" \u00A0\t"_qs);
    const PdfLexoraTextLinePtr last = PdfLexoraTextLine::FromText(u"last"_qs);
    const PdfLexoraTextLineList lines{first, blank, last, blank};

    EXPECT_EQ(PdfLexoraTextLineMetrics::FindNextNonBlankLine(lines, 0), first);
    EXPECT_EQ(PdfLexoraTextLineMetrics::FindNextNonBlankLine(lines, 1), last);
    EXPECT_EQ(PdfLexoraTextLineMetrics::FindNextNonBlankLine(lines, 3), nullptr);
    EXPECT_EQ(PdfLexoraTextLineMetrics::FindNextNonBlankLine(lines, 9), nullptr);
}

} // namespace
} // namespace qzo
