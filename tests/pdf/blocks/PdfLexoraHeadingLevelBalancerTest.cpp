#include "blocks/BlockFixtures.h"
#include "pdf/blocks/PdfLexoraHeadingLevelBalancer.h"
#include "pdf/convert/PdfLexoraPageKvdMapper.h"
#include "pdf/convert/PdfToKvdConverter.h"
#include "pdf/extraction/PdfLexoraDocumentExtractor.h"
#include "pdf/kvd/KvdHeadingBlock.h"
#include "support/TestPdfWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::TestPdfWriter;
using Font = TestPdfWriter::Font;

// The headings of every page, as "H<level> text".
QStringList Headings(const KvdDocument& document)
{
    QStringList headings;
    for (const KvdPage& page : document.Pages) {
        for (const QString& block : test::DescribeBlocks(page.Blocks)) {
            if (block.startsWith(u'H'))
                headings << block;

        }
    }
    return headings;
}

// A bold heading of the given size with a paragraph under it, from y downwards.
void Section(TestPdfWriter::Page& page, double& y, double size, const QString& heading, double bodySize = 11)
{
    page.Text(72, y, size, heading, Font::HelveticaBold);
    y -= size + 18;
    for (const char* line : {"The garden school keeps a calm place for every child to read and learn",
                             "and the teachers plan each morning around the weather and the season."}) {
        page.Text(72, y, bodySize, line);
        y -= bodySize + 3;
    }
    y -= 24;
}

// A browser prints h1, h2 and h3 at 2, 1.5 and 1.17 times the body size. Each keeps its own level
// below the larger ones, on its own page as much as beside the others.
TEST(PdfLexoraHeadingLevelBalancerTest, BrowserHeadingSizesKeepTheirOrderAcrossPages)
{
    TestPdfWriter pdf;
    double y = 720;
    TestPdfWriter::Page& first = pdf.AddPage();
    Section(first, y, 22, "Garden School Handbook");
    Section(first, y, 16.5, "Morning Tasks");
    Section(first, y, 12.9, "Careful Steps");
    y = 720;
    TestPdfWriter::Page& second = pdf.AddPage();
    Section(second, y, 12.9, "Quiet Corners");
    Section(second, y, 16.5, "Evening Tasks");

    QTemporaryDir dir;
    const QString path = dir.filePath("headings.pdf");
    ASSERT_TRUE(pdf.Save(path));
    const PdfToKvdConverter converter(std::make_shared<PdfLexoraPageKvdMapper>());
    const KvdDocument document = converter.Convert(PdfLexoraDocumentExtractor().Extract(path, QStringLiteral("en")));

    EXPECT_EQ(Headings(document).join(u'|').toStdString(),
              "H2 Garden School Handbook|H3 Morning Tasks|H4 Careful Steps|H4 Quiet Corners|H3 Evening Tasks");
}

// A title set a little larger than the section headings, directly above the first of them, leads
// them; the same sizes one after the other further on keep one level.
TEST(PdfLexoraHeadingLevelBalancerTest, TitleJustAboveTheSectionSizeLeadsTheSections)
{
    struct Case
    {
        const char* name;
        bool titleAboveSection;
        const char* expected;
    };
    const Case cases[] = {
        {"title directly above a section", true,
         "H2 Harbour Council Notes|H3 Quiet Streets|H3 Busy Quays"},
        {"text between the two", false, "H2 Harbour Council Notes|H2 Quiet Streets|H2 Busy Quays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPdfWriter pdf;
        TestPdfWriter::Page& page = pdf.AddPage();
        double y = 720;
        page.Text(72, y, 17, "Harbour Council Notes", Font::HelveticaBold);
        y -= 17 + 28;
        if (!c.titleAboveSection) {
            page.Text(72, y, 10, "The council met on the first Monday of the month in the harbour office.");
            y -= 28;
        }
        Section(page, y, 16.5, "Quiet Streets", 10);
        Section(page, y, 16.5, "Busy Quays", 10);

        QTemporaryDir dir;
        const QString path = dir.filePath("title.pdf");
        ASSERT_TRUE(pdf.Save(path));
        const PdfToKvdConverter converter(std::make_shared<PdfLexoraPageKvdMapper>());
        const KvdDocument document =
            converter.Convert(PdfLexoraDocumentExtractor().Extract(path, QStringLiteral("en")));
        EXPECT_EQ(Headings(document).join(u'|').toStdString(), c.expected);
    }
}

std::shared_ptr<KvdHeadingBlock> Heading(int level, double height)
{
    auto heading = std::make_shared<KvdHeadingBlock>(level, QStringLiteral("Heading"), KvdInlineRunList{});
    heading->SourceHeight = height;
    return heading;
}

// Levels that already follow the sizes stay; headings read without position are left alone.
TEST(PdfLexoraHeadingLevelBalancerTest, LevelsInSizeOrderAndUnplacedHeadingsStay)
{
    const auto large = Heading(2, 28);
    const auto sameSize = Heading(2, 26);
    const auto small = Heading(3, 14);
    const auto unplaced = Heading(3, 0);
    QList<KvdPage> pages{KvdPage(QString(), {large, small}, 612, 792, 1),
                         KvdPage(QString(), {unplaced, sameSize}, 612, 792, 2)};

    PdfLexoraHeadingLevelBalancer().Balance(pages);

    EXPECT_EQ(large->Level, 2);
    EXPECT_EQ(sameSize->Level, 2);
    EXPECT_EQ(small->Level, 3);
    EXPECT_EQ(unplaced->Level, 3);
}

// The title is the document's h1: small headings before the first large one, or a document of
// small headings only, do not skip a level below it or below the heading before them.
TEST(PdfLexoraHeadingLevelBalancerTest, NoHeadingSkipsALevel)
{
    const auto smallFirst = Heading(3, 14);
    const auto smallSecond = Heading(3, 14);
    const auto large = Heading(2, 24);
    const auto tiny = Heading(4, 10);
    QList<KvdPage> pages{KvdPage(QString(), {smallFirst, smallSecond, large, tiny}, 612, 792, 1)};
    PdfLexoraHeadingLevelBalancer().Balance(pages);
    EXPECT_EQ(smallFirst->Level, 2);
    EXPECT_EQ(smallSecond->Level, 2);
    EXPECT_EQ(large->Level, 2);
    EXPECT_EQ(tiny->Level, 3);

    const auto onlySmall = Heading(3, 12);
    QList<KvdPage> small{KvdPage(QString(), {onlySmall}, 612, 792, 1)};
    PdfLexoraHeadingLevelBalancer().Balance(small);
    EXPECT_EQ(onlySmall->Level, 2);
}

} // namespace
} // namespace qzo
