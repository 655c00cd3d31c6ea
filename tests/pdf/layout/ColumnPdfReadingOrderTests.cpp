#include "pdf/extraction/PdfLexoraDocumentExtractor.h"
#include "pdf/layout/PdfLexoraPageLayoutPlanner.h"

#include "layout/LayoutFixtures.h"
#include "support/TestPdfWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::TestPdfWriter;

// A generated PDF read end to end: extraction splits the lines at the gutters and the planner
// reads the page column by column, between a full-width title and a full-width note.
TEST(ColumnPdfReadingOrderTest, GeneratedColumnPagesAreReadColumnByColumn)
{
    const QString title = u"Reading order on pages set in columns with a title and a note across all of them"_qs;
    // Wider than 0.64 of the page, so that it belongs to no column.
    const QString note =
        u"a note that runs across the whole width of the page below every column of the running text on it"_qs;
    struct Case
    {
        const char* name;
        std::vector<double> columnLefts;
        int maxChars;
    };
    const Case cases[] = {
        {"two columns", {50, 310}, 40},
        {"three columns", {50, 230, 410}, 26},
    };
    QTemporaryDir dir;
    const PdfLexoraDocumentExtractor extractor;
    const PdfLexoraPageLayoutPlanner planner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int rows = 30;
        TestPdfWriter pdf;
        TestPdfWriter::Page& page = pdf.AddPage(612, 792);
        page.Text(50, 740, 11, title, TestPdfWriter::Font::HelveticaBold);
        QStringList expected{title};
        for (std::size_t column = 0; column < c.columnLefts.size(); ++column) {
            const QStringList lines = test::ProseLines(rows, c.maxChars, static_cast<int>(5 * column));
            for (int row = 0; row < rows; ++row)
                page.Text(c.columnLefts[column], 716 - 14.0 * row, 10, lines.at(row));
            expected.append(lines);
        }
        page.Text(50, 716 - 14.0 * rows - 10, 10, note);
        expected.append(note);

        const QString path = dir.filePath(u"columns.pdf"_qs);
        ASSERT_TRUE(pdf.Save(path));
        const PdfLexoraDocument document = extractor.Extract(path, u"en"_qs);
        ASSERT_EQ(document.Pages.size(), 1u);

        const QStringList sequence = test::ReadingSequence(planner.Plan(document.Pages.front()));
        EXPECT_EQ(sequence.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    }
}

// Courier 10 is 6 points a character, so the fixture knows every line's width.
constexpr double CourierWidth = 0.6;

// A browser sets the first line of the right column at the top of the flow, while the heading
// that opens the left column sits lower by its margin: that line shares no band with the left
// column and lies right under a title that runs a little past the gutter.
TEST(ColumnPdfReadingOrderTest, TitleRunningPastTheGutterKeepsTheColumnOrder)
{
    const QString title = u"Quarterly notes of the harbour office"_qs;
    const double titleRight = 50 + title.size() * CourierWidth * 14;
    // Past the gutter, over more than 0.12 of the right column's width.
    ASSERT_GT(titleRight, 318 + 0.12 * 240);
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage(612, 792);
    page.Text(50, 740, 14, title, TestPdfWriter::Font::Courier);
    const QStringList left = test::ProseLines(22, 40, 0);
    const QStringList right = test::ProseLines(24, 40, 9);
    page.Text(50, 700, 13, u"Section one"_qs, TestPdfWriter::Font::HelveticaBold);
    for (int row = 0; row < left.size(); ++row)
        page.Text(50, 684 - 14.0 * row, 10, left.at(row), TestPdfWriter::Font::Courier);
    for (int row = 0; row < right.size(); ++row)
        page.Text(318, 716 - 14.0 * row, 10, right.at(row), TestPdfWriter::Font::Courier);

    const std::vector<QStringList> pages = test::ReadGeneratedPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList expected = QStringList{title, u"Section one"_qs} + left + right;
    EXPECT_EQ(pages.front().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// Lines of four five-letter words in turn from a fixed list, so that a Courier 12 column of
// 23 characters is filled on every row.
class FourWordLines
{
public:
    QString Next()
    {
        static const QStringList words = {
            u"quiet"_qs, u"river"_qs, u"water"_qs, u"house"_qs, u"green"_qs, u"light"_qs, u"plant"_qs, u"stone"_qs,
            u"fresh"_qs, u"early"_qs, u"table"_qs, u"paper"_qs, u"music"_qs, u"field"_qs, u"small"_qs, u"bread"_qs,
            u"train"_qs, u"cloud"_qs, u"north"_qs, u"sweet"_qs, u"grass"_qs, u"round"_qs, u"voice"_qs,
        };
        QStringList line;
        for (int w = 0; w < 4; ++w)
            line << words.at(m_next++ % words.size());
        return line.join(u' ');
    }

private:
    int m_next = 0;
};

// Three columns 18 points apart at 12 points, every line filling its column: each gutter is a
// gap of 18 points on every row.
TEST(ColumnPdfReadingOrderTest, ThreeColumnsWithNarrowGuttersAreSplitAndReadInOrder)
{
    const double size = 12;
    const double columnWidth = 23 * CourierWidth * size; // four five-letter words and three spaces
    const double gutter = 18;
    const int rows = 20;
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage(612, 792);
    const QString title = u"Weather notes"_qs;
    page.Text(36, 744, 16, title, TestPdfWriter::Font::HelveticaBold);
    QStringList expected{title};
    FourWordLines lines;
    for (int column = 0; column < 3; ++column) {
        const double left = 36 + column * (columnWidth + gutter);
        for (int row = 0; row < rows; ++row) {
            expected << lines.Next();
            page.Text(left, 716 - 15.0 * row, size, expected.back(), TestPdfWriter::Font::Courier);
        }
    }

    const std::vector<QStringList> pages = test::ReadGeneratedPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// A large heading in the left column whose baseline lies between two lines of the next columns,
// within half its size of both: the line grown from the heading must take only one line of each
// column; taking both interleaved their words ("river light water plant ...").
TEST(ColumnPdfReadingOrderTest, HeadingBetweenTwoLinesOfTheNextColumnKeepsThoseLinesApart)
{
    const double size = 12;
    const double columnWidth = 23 * CourierWidth * size;
    const double gutter = 18;
    const int rows = 20;
    FourWordLines lines;
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage(612, 792);
    QStringList expected;
    // Left column: ten lines, a 20-point heading at 558.5, between the baselines of the other
    // columns' lines at 566 and 551 (7.5 points from each), then more lines.
    for (int row = 0; row < 10; ++row) {
        expected << lines.Next();
        page.Text(36, 716 - 15.0 * row, size, expected.back(), TestPdfWriter::Font::Courier);
    }
    const QString heading = u"Measure 2.2"_qs;
    page.Text(36, 558.5, 20, heading, TestPdfWriter::Font::HelveticaBold);
    expected << heading;
    for (int row = 12; row < rows; ++row) {
        expected << lines.Next();
        page.Text(36, 716 - 15.0 * row, size, expected.back(), TestPdfWriter::Font::Courier);
    }
    for (int column = 1; column < 3; ++column) {
        const double left = 36 + column * (columnWidth + gutter);
        for (int row = 0; row < rows; ++row) {
            expected << lines.Next();
            page.Text(left, 716 - 15.0 * row, size, expected.back(), TestPdfWriter::Font::Courier);
        }
    }

    const std::vector<QStringList> pages = test::ReadGeneratedPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

} // namespace
} // namespace qzo
