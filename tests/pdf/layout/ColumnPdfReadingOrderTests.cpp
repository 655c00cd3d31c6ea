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

} // namespace
} // namespace qzo
