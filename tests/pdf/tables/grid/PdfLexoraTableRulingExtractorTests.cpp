/*
 * Checks which painted paths of a page are taken as table rulings and with what coordinates. Most
 * tests put hand-made rectangles on a fake page and compare the text of the extracted rulings. The
 * last two write a real PDF and read it back through MuPdfParser, which also pins the coordinate
 * system and the way one path with several segments is seen.
 */
#include "pdf/parser/MuPdfParser.h"
#include "pdf/tables/grid/PdfLexoraTableRulingExtractor.h"
#include "support/FakePdfPage.h"
#include "support/TestPdfWriter.h"
#include "tables/grid/RulingFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qzo {
namespace {

using namespace qzo::test;

std::string Extract(std::vector<PdfParserPath> paths)
{
    FakePdfPage page;
    page.PagePaths = std::move(paths);
    return Describe(PdfLexoraTableRulingExtractor().ExtractRulings(page));
}

TEST(PdfLexoraTableRulingExtractorTest, PathsBecomeRulingsByTheirSizeAndStroke)
{
    struct Case { const char* name; PdfParserPath path; std::string expected; };
    // It is stroked but gets no Bounds, so the missing rectangle alone must be enough to skip the
    // path.
    PdfParserPath unbounded;
    unbounded.IsStroked = true;
    // A bar becomes one ruling along its longer side, placed at the middle of its thickness:
    // bottom 100 with height 2 gives y = 101. Length 8 and thickness 3 are still accepted. A
    // stroked box needs more size in both directions and gives four edges in the order top,
    // bottom, left, right; the same area merely filled gives none.
    const Case cases[] = {
        {"no bounding rectangle", unbounded, ""},
        {"stroked 100 x 5: too low for a box, too high for a rule", Path(10, 100, 100, 5, true), ""},
        {"filled 100 x 2 bar: a rule at its centre", Path(10, 100, 100, 2, false), "h 101 10..110"},
        {"stroked 100 x 2 bar: the same rule", Path(10, 100, 100, 2, true), "h 101 10..110"},
        {"filled 2 x 50 bar: a vertical rule", Path(20, 100, 2, 50, false), "v 21 100..150"},
        {"stroked 10 x 40: too narrow for a box", Path(10, 100, 10, 40, true), ""},
        {"stroked 16 x 8: the smallest box", Path(10, 100, 16, 8, true),
         "h 108 10..26\nh 100 10..26\nv 10 100..108\nv 26 100..108"},
        {"filled 100 x 50: a shaded area, not a box", Path(10, 100, 100, 50, false), ""},
        {"stroked 7 x 7: too small either way", Path(10, 100, 7, 7, true), ""},
        {"8 x 3: the shortest thickest rule", Path(10, 100, 8, 3, false), "h 101.5 10..18"},
        {"8 x 3.5: too thick", Path(10, 100, 8, 3.5, false), ""},
        {"a box without a finite position", Path(std::nan(""), 100, 100, 2, false), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Extract({c.path}), c.expected);
    }
}

TEST(PdfLexoraTableRulingExtractorTest, StackedShadedBandsGiveTheirTopAndBottomEdgesAsBandEdges)
{
    FakePdfPage page;
    // Rows shaded in turn: three bands of one width, a row's height apart; beside them a shaded
    // panel of its own width and a band in another column of the page.
    page.PagePaths = {Path(10, 600, 200, 20, false), Path(10, 560, 200, 20, false), Path(10, 500, 200, 40, false),
                      Path(300, 560, 150, 60, false), Path(10, 300, 200, 20, false)};
    // The first three bands have gaps of 20 between them (600 to 580, 560 to 540) and yield two
    // edges each, from the top down. The band at 300..320 has the same left edge and width, but
    // lies 180 below the stack and adds nothing.
    const std::vector<PdfLexoraTableRuling> rulings = PdfLexoraTableRulingExtractor().ExtractRulings(page);
    EXPECT_EQ(Describe(rulings), "h 620 10..210\nh 600 10..210\nh 580 10..210\nh 560 10..210\nh 540 10..210\n"
                                 "h 500 10..210");
    // all_of is also true for an empty list; the comparison above has already fixed the six
    // entries.
    EXPECT_TRUE(std::all_of(rulings.begin(), rulings.end(),
                            [](const PdfLexoraTableRuling& ruling) { return ruling.IsBandEdge; }));
    // Two bands further apart than three band heights are no stack.
    EXPECT_EQ(Extract({Path(10, 600, 200, 20, false), Path(10, 500, 200, 20, false)}), "");
}

TEST(PdfLexoraTableRulingExtractorTest, RulingsFollowThePathOrder)
{
    // Horizontal and vertical results stay interleaved as painted, and are neither grouped by
    // direction nor sorted by position.
    EXPECT_EQ(Extract({Path(0, 50, 100, 1, false), Path(5, 0, 1, 60, false), Path(0, 10, 100, 1, false)}),
              "h 50.5 0..100\nv 5.5 0..60\nh 10.5 0..100");
    EXPECT_EQ(Extract({}), "");
}

std::string ExtractFromPdf(const TestPdfWriter& pdf)
{
    // Declared first, so it is destroyed last: the file's directory is removed after the document
    // and the parser are gone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rules.pdf"));
    // ASSERT_TRUE would not compile here, because GoogleTest's fatal assertions need a function
    // returning void.
    EXPECT_TRUE(pdf.Save(path));
    MuPdfParser parser;
    const auto document = parser.Open(path);
    return Describe(PdfLexoraTableRulingExtractor().ExtractRulings(*document->LoadPage(0)));
}

TEST(PdfLexoraTableRulingExtractorTest, StrokedBoxOfAGeneratedPdfGivesItsEdgesInUserSpace)
{
    TestPdfWriter pdf;
    pdf.AddPage().Rect(100, 600, 200, 50, false, true);
    // Top, bottom, left, right; measured from the bottom of the page, not from its top.
    EXPECT_EQ(ExtractFromPdf(pdf), "h 650 100..300\nh 600 100..300\nv 100 600..650\nv 300 600..650");
}

TEST(PdfLexoraTableRulingExtractorTest, TableDrawnAsOnePathGivesOnlyItsFrame)
{
    TestPdfWriter pdf;
    // Each m starts a new subpath without ending the path, and the single S strokes all six
    // segments at once. The extractor therefore sees one stroked path bounded by 100..300 and
    // 600..650, and the inner rules at y = 625 and x = 200 do not appear.
    pdf.AddPage().Raw("100 600 m 300 600 l 100 625 m 300 625 l 100 650 m 300 650 l "
                      "100 600 m 100 650 l 200 600 m 200 650 l 300 600 m 300 650 l S\n");
    EXPECT_EQ(ExtractFromPdf(pdf), "h 650 100..300\nh 600 100..300\nv 100 600..650\nv 300 600..650");
}

} // namespace
} // namespace qzo
