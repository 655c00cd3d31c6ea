#include "pdf/convert/PdfLexoraConverter.h"
#include "support/ConvertedReportPage.h"
#include "support/ReportTablePages.h"
#include "support/TableScorer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace qzo {
namespace {

using test::ReportTablePage;

using test::ConvertedReportPage;

// The rows at the top of the first table written whose cells are all header cells.
int HeaderRows(const QString& html)
{
    static const QRegularExpression table(QStringLiteral("<table\\b.*?</table>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression row(QStringLiteral("<tr\\b.*?</tr>"), QRegularExpression::DotMatchesEverythingOption);
    int rows = 0;
    for (auto it = row.globalMatch(table.match(html).captured(0)); it.hasNext();) {
        const QString text = it.next().captured(0);
        if (text.contains(QStringLiteral("<td")) || !text.contains(QStringLiteral("<th")))
            break;
        ++rows;
    }
    return rows;
}

std::string Rows(const bench::TableGrid& grid)
{
    QStringList rows;
    for (const QStringList& row : grid)
        rows << row.join(QStringLiteral(" | "));
    return rows.join(u'\n').toStdString();
}

class ReportTableVariantsTest : public ::testing::TestWithParam<std::string>
{
};

// Tables of the report kinds in wording, capitals and widths of their own come out cell for cell as
// drawn: every row inside a frame kept, no row taken apart or run into the next, the lines of a
// cell joined in reading order whatever letter they start with, every header word in the header
// cell over its column, and the text around the table outside it.
TEST_P(ReportTableVariantsTest, TableIsWrittenCellForCellAsDrawn)
{
    ReportTablePage page;
    for (const ReportTablePage& candidate : test::ReportTableVariantPages())
        if (candidate.Name.toStdString() == GetParam())
            page = candidate;
    ASSERT_TRUE(page.Draw) << GetParam();
    QTemporaryDir dir;
    const QString html = ConvertedReportPage(page, dir);
    ASSERT_FALSE(html.isEmpty());

    const QList<bench::TableGrid> written = bench::TableScorer::HtmlTables(html);
    ASSERT_EQ(written.size(), 1) << html.toStdString();
    EXPECT_EQ(Rows(written[0]), Rows(page.Tables[0])) << html.toStdString();
    EXPECT_EQ(HeaderRows(html), 1) << html.toStdString();
    EXPECT_EQ(bench::TableScorer::KeptHeadings(page.Headings, html), page.Headings.size()) << html.toStdString();
    EXPECT_EQ(bench::TableScorer::AbsorbedTexts(page.Outside, html), 0) << html.toStdString();
}

INSTANTIATE_TEST_SUITE_P(OtherWords, ReportTableVariantsTest,
                         ::testing::Values("boxed-options", "boxed-glossary", "title-case-wraps", "capitalised-glossary",
                                           "ruled-quarters", "across-quarters", "captioned-quarters"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace qzo
