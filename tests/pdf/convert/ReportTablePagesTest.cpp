/*
 * Checks the conversion of generated report pages to HTML against the tables, headings and
 * surrounding text each page declares. A test parameter is a page's name: the test looks the page
 * up, converts it in a temporary directory and hands the HTML to the table scorer. One suite also
 * sets a floor on the cell score, while the other leaves that out and looks for the first cell of
 * each expected row in the one table written.
 */
#include "pdf/convert/PdfLexoraConverter.h"
#include "support/ConvertedReportPage.h"
#include "support/ReportTablePages.h"
#include "support/TableScorer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::ReportTablePage;

using test::ConvertedReportPage;

class ReportTablePagesTest : public ::testing::TestWithParam<QString>
{
};

// Each page's tables are found whole, with their cells in place (cell adjacency as scored in the
// table competitions), no other table is made, its headings stay headings and the captions, notes
// and prose around the tables stay outside them.
TEST_P(ReportTablePagesTest, TablesAreFoundWholeAndTheTextAroundThemStaysOutside)
{
    // The scan runs on after a match, so of two pages with the same name the later one would be
    // used.
    ReportTablePage page;
    for (const ReportTablePage& candidate : test::ReportTablePages())
        if (candidate.Name == GetParam())
            page = candidate;
    // A name that matches no page leaves the default page, whose Draw is empty, so a misspelt
    // parameter fails here instead of converting nothing.
    ASSERT_TRUE(page.Draw) << GetParam().toStdString();
    QTemporaryDir dir;
    const QString html = ConvertedReportPage(page, dir);
    ASSERT_FALSE(html.isEmpty());

    const bench::TableScore score = bench::TableScorer::Score(page.Tables, html);
    EXPECT_EQ(score.Tables, page.Tables.size()) << html.toStdString();
    EXPECT_EQ(score.TablesFound, page.Tables.size()) << html.toStdString();
    EXPECT_EQ(score.FalseTables, 0) << html.toStdString();
    // Pages with Ruled set must reach 0.9, the others 0.85; precision and recall are printed to
    // show whether wrong or missing cells pulled the score down.
    EXPECT_GE(score.F1(), page.Ruled ? 0.9 : 0.85) << "precision " << score.Precision() << " recall "
                                                   << score.Recall() << "\n" << html.toStdString();
    EXPECT_EQ(bench::TableScorer::KeptHeadings(page.Headings, html), page.Headings.size()) << html.toStdString();
    EXPECT_EQ(bench::TableScorer::AbsorbedTexts(page.Outside, html), 0) << html.toStdString();
}

// The pages converted right; the benchmark (qzo_bench_convert --tables) scores every page.
// Tables whose cells are not all in place yet are at least found, with every one of their rows and
// nothing around them.
class FoundReportTablesTest : public ::testing::TestWithParam<QString>
{
};

TEST_P(FoundReportTablesTest, TableIsFoundWithEveryRowAndNothingAroundIt)
{
    ReportTablePage page;
    for (const ReportTablePage& candidate : test::ReportTablePages())
        if (candidate.Name == GetParam())
            page = candidate;
    ASSERT_TRUE(page.Draw) << GetParam().toStdString();
    QTemporaryDir dir;
    const QString html = ConvertedReportPage(page, dir);
    ASSERT_FALSE(html.isEmpty());

    // F1 is left unchecked here, so misplaced cells alone do not fail the test.
    const bench::TableScore score = bench::TableScorer::Score(page.Tables, html);
    EXPECT_EQ(score.Tables, page.Tables.size()) << html.toStdString();
    EXPECT_EQ(score.TablesFound, page.Tables.size()) << html.toStdString();
    EXPECT_EQ(score.FalseTables, 0) << html.toStdString();
    EXPECT_EQ(bench::TableScorer::KeptHeadings(page.Headings, html), page.Headings.size()) << html.toStdString();
    EXPECT_EQ(bench::TableScorer::AbsorbedTexts(page.Outside, html), 0) << html.toStdString();
    const QList<bench::TableGrid> written = bench::TableScorer::HtmlTables(html);
    // This has to be an assertion that ends the test, because written[0] is read next.
    ASSERT_EQ(written.size(), 1);
    QStringList cells;
    for (const QStringList& row : written[0])
        cells << row;
    // Joining all cells with spaces drops their positions: a row counts as present wherever its
    // first cell's text turns up in the table.
    const QString text = cells.join(u' ');
    for (const QStringList& row : page.Tables[0])
        EXPECT_TRUE(text.contains(row.first())) << row.first().toStdString() << "\n" << html.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Generated, FoundReportTablesTest,
                         ::testing::Values(QStringLiteral("glossary-ruled"), QStringLiteral("across-rules"),
                                           QStringLiteral("shaded-bands")),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "across-rules" becomes "across_rules"; the copy is needed
                             // because info.param is const.
                             return QString(info.param).replace(u'-', u'_').toStdString();
                         });

// Each entry must equal a page's Name exactly, and entries must still differ once their dashes
// become underscores, since test names have to be unique.
QStringList PageNames()
{
    return {"heading-paragraph-ruled", "captioned-ruled", "captioned-unruled", "two-column-ruled",
            "glossary-ruled",          "across-rules",    "shaded-bands",      "large-numeric",
            "long-table",              "spanning-header",  "multi-line-cells", "bulleted-prose",   "chart-labels",
            "numbered-headings",       "dash-list",        "two-column-page",  "three-column-page"};
}

INSTANTIATE_TEST_SUITE_P(Generated, ReportTablePagesTest, ::testing::ValuesIn(PageNames()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return QString(info.param).replace(u'-', u'_').toStdString();
                         });

} // namespace
} // namespace qzo
