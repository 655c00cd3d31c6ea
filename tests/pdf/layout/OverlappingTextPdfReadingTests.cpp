#include "layout/LayoutFixtures.h"
#include "support/TestPdfWriter.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::TestPdfWriter;

// Ligature glyphs come back as two letters, the second without width at the glyph's end; the
// next glyph may start a hair further left (here by a kerning of half a thousandth).
TEST(OverlappingTextPdfReadingTest, LigatureLettersStayInTheirOrder)
{
    const QString fi = QString(QChar(1));
    const QString fl = QString(QChar(2));
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    page.TextArray(72, 700, 11,
                   {u"the "_qs + fi, 0.5, u"nal of"_qs + fi, 0.5, u"ce "_qs + fi, 0.5, u"les and "_qs + fl, 0.5,
                    u"owers"_qs},
                   TestPdfWriter::Font::TimesLigatures);
    page.Text(72, 686, 11, u"a second line"_qs, TestPdfWriter::Font::TimesRoman);

    const std::vector<QStringList> pages = test::ReadGeneratedPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front().join(u'|').toStdString(), "the final office files and flowers|a second line");
}

// A small running head whose baseline lies half a point from the first body line and overlaps it:
// its letters must not mix with the body's, so it repeats on every page and is removed.
TEST(OverlappingTextPdfReadingTest, RunningHeadOverTheFirstBodyLineIsRemoved)
{
    const QStringList prose = {
        u"Under quiet simple garden holds traffic teacher final library across the field market"_qs,
        u"office weather school measure figure careful and the school fills its morning figure"_qs,
        u"final measure northern field offers children define quiet shows of the station"_qs,
        u"bright evening keeps the bridge open for every careful teacher and the children"_qs,
    };
    TestPdfWriter pdf;
    std::vector<QStringList> bodies;
    for (int p = 0; p < 3; ++p) {
        TestPdfWriter::Page& page = pdf.AddPage();
        QStringList body;
        for (int row = 0; row < prose.size(); ++row) {
            body << prose.at((row + p) % prose.size()) + u" %1"_qs.arg(p * 10 + row);
            page.Text(72, 720 - 16.0 * row, 12, body.last(), TestPdfWriter::Font::TimesRoman);
        }
        page.Text(400, 720.5, 8, u"Library evening bulletin"_qs, TestPdfWriter::Font::Helvetica);
        bodies.push_back(body);
    }

    const std::vector<QStringList> pages = test::ReadGeneratedPdf(pdf);
    ASSERT_EQ(pages.size(), bodies.size());
    for (std::size_t p = 0; p < pages.size(); ++p)
        EXPECT_EQ(pages[p].join(u'\n').toStdString(), bodies[p].join(u'\n').toStdString());
}

} // namespace
} // namespace qzo
