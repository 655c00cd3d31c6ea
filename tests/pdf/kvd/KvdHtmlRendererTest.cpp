/*
 * Checks the HTML made from a document, from the whole page down to single attributes. Render puts
 * the blocks of the pages into a fixed skeleton and leaves inline runs, images and tables to
 * writers that some tests also call directly. The renderer object keeps counting headings and
 * tables from one Render call to the next, so a test that expects ids starting at 1 needs a new
 * renderer. Expected strings include indentation and CR LF line ends, so a change in layout breaks
 * them as surely as a change in markup.
 */
#include "pdf/kvd/html/KvdHtmlRenderer.h"

#include "KvdSampleDocument.h"
#include "KvdTestRuns.h"

#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/kvd/KvdImageBlock.h"
#include "pdf/kvd/KvdInlineRunBuilder.h"
#include "pdf/kvd/KvdListBlock.h"
#include "pdf/kvd/KvdParagraphBlock.h"
#include "pdf/kvd/KvdTableBlock.h"
#include "pdf/kvd/html/KvdHtmlBlockWriter.h"
#include "pdf/kvd/html/KvdHtmlElementNameResolver.h"
#include "pdf/kvd/html/KvdHtmlImageWriter.h"
#include "pdf/kvd/html/KvdHtmlInlineWriter.h"
#include "pdf/kvd/html/KvdHtmlPageWriter.h"
#include "pdf/kvd/html/KvdHtmlStylesheet.h"
#include "pdf/kvd/html/KvdHtmlTableWriter.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace qzo {
namespace {

// Wraps the blocks in a one-page document and returns only their markup, without the skeleton. The
// renderer comes from the caller, since its counters decide the ids in the result.
QString RenderBlocks(KvdHtmlRenderer& renderer, KvdBlockList blocks, const KvdImageSourceMap& sources = {})
{
    const QString html = renderer.Render(
        KvdDocument(QStringLiteral("T"), QStringLiteral("en"), {KvdPage(QStringLiteral("Page 1"), std::move(blocks), 1, 1, 1)}),
        sources);
    // The 7 is the length of the marker: five characters of the closing tag plus CR and LF.
    const qsizetype start = html.indexOf(QStringLiteral("</h1>\r\n")) + 7;
    // The end marker includes its four spaces of indentation, so they don't end up in the result.
    // Both markers have to follow the skeleton: indexOf gives -1 for a missing one, which yields a
    // wrong slice and no error.
    return html.mid(start, html.indexOf(QStringLiteral("    </article>")) - start);
}

// The row span is fixed at 1. A cell that reaches over several rows has to be built as a
// KvdTableCell directly, as the row span test does.
KvdTableCell Cell(const QString& text, bool isHeader = false, KvdTableHeaderScope scope = KvdTableHeaderScope::None,
                  int columnSpan = 1)
{
    return KvdTableCell(text, columnSpan, 1, isHeader, scope, QString());
}

TEST(KvdHtmlRendererTest, SampleDocumentGivesTheExactPage)
{
    // The comparison is exact, so a deliberate change to the output, even of one space, needs the
    // fixture changed with it.
    EXPECT_EQ(KvdHtmlRenderer().Render(test::SampleDocument(), test::SampleImageSources()),
              test::ReadFixture(QStringLiteral("sample.html")));
}

// Set QZO_VNU_JAR to the path of the Nu HTML checker's vnu.jar to validate the sample page.
TEST(KvdHtmlRendererTest, SampleDocumentIsValidHtml)
{
    const QString validator = qEnvironmentVariable("QZO_VNU_JAR");
    // Without the variable the test counts as skipped, not failed, so an ordinary run needs
    // neither Java nor the checker.
    if (validator.isEmpty())
        GTEST_SKIP() << "QZO_VNU_JAR is not set";
    // The folder and the page in it are deleted when this object goes out of scope, so it has to
    // outlive the process below.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sample.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The three bytes are the UTF-8 byte order mark; toUtf8 doesn't add one.
    file.write("\xEF\xBB\xBF" + KvdHtmlRenderer().Render(test::SampleDocument(), test::SampleImageSources()).toUtf8());
    // Closing flushes Qt's buffer. Without it the checker could read a page that is cut short.
    file.close();
    QProcess process;
    process.start(QStringLiteral("java"), {QStringLiteral("-jar"), validator, QStringLiteral("--errors-only"), path});
    // The limit is in milliseconds, two minutes. The wait also gives false when Java can't be
    // started, so that fails here and not at the exit code.
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

TEST(KvdHtmlRendererTest, EmptyDocumentStillHasTheWholeSkeleton)
{
    const QString html = KvdHtmlRenderer().Render(KvdDocument(QStringLiteral("R&D's"), QStringLiteral("de"), {}), {});
    // Splitting leaves an empty piece after the last CR LF. It is the 39th entry and the QString()
    // that closes the list at the end of this test.
    const QStringList lines = html.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 39); // 38 lines, each ended by CR LF
    EXPECT_EQ(lines[1], QStringLiteral("<html lang=\"de\" data-lexora-source=\"kvd\">"));
    EXPECT_EQ(lines[5], QStringLiteral("  <title>R&amp;D&#39;s</title>"));
    EXPECT_EQ(lines[6], QStringLiteral("  <style>"));
    // The stylesheet fills entries 7 to 27. A line added to it moves each later index here and the
    // total of 39.
    EXPECT_EQ(lines[28], QStringLiteral("  </style>"));
    EXPECT_EQ(lines[31], QStringLiteral("  <main role=\"main\" aria-label=\"R&amp;D&#39;s\">"));
    // The title is written three times, as page title, label and heading, and each has to be
    // escaped. With no pages the article closes right after it.
    EXPECT_EQ(lines[33], QStringLiteral("      <h1 id=\"lexora-document-title\">R&amp;D&#39;s</h1>"));
    EXPECT_EQ(lines.mid(34), (QStringList{QStringLiteral("    </article>"), QStringLiteral("  </main>"),
                                          QStringLiteral("</body>"), QStringLiteral("</html>"), QString()}));
}

TEST(KvdHtmlRendererTest, HeadingAndTableNumbersContinueAcrossRenders)
{
    KvdHtmlRenderer renderer;
    // The result is thrown away; the call is there to use up two heading numbers and one table
    // number. The second render therefore starts at heading 3 and table 2.
    renderer.Render(test::SampleDocument(), test::SampleImageSources());
    const QString second = renderer.Render(test::SampleDocument(), test::SampleImageSources());
    EXPECT_TRUE(second.contains(QStringLiteral("<h2 id=\"lexora-heading-3\">Introduction</h2>")));
    EXPECT_TRUE(second.contains(QStringLiteral("<th id=\"kvd-table-2-h-0-0\" scope=\"col\">Product</th>")));
    // The sample has one table, so a number 3 would mean the counter moved more than once per
    // table.
    EXPECT_FALSE(second.contains(QStringLiteral("kvd-table-3")));
}

TEST(KvdHtmlRendererTest, HeadingLevelsUseH2ToH6)
{
    // Levels are held between 2 and 6, so -1 and 1 give h2 and 7 gives h6. The h1 is already taken
    // by the document title.
    const struct
    {
        int level;
        const char* tag;
    } cases[] = {{-1, "h2"}, {1, "h2"}, {2, "h2"}, {3, "h3"}, {5, "h5"}, {6, "h6"}, {7, "h6"}};
    for (const auto& c : cases)
        EXPECT_EQ(KvdHtmlElementNameResolver::ResolveHeading(c.level), QString::fromLatin1(c.tag)) << c.level;

    KvdHtmlRenderer renderer;
    auto heading = std::make_shared<KvdHeadingBlock>(3, QString(), KvdInlineRunList{test::Text(QStringLiteral("x"))});
    // The block is built with a valid 3 and changed afterwards, so the limit of 6 has to be
    // applied when the heading is written; a check in the constructor alone would let the 9
    // through.
    heading->Level = 9; // set after construction
    EXPECT_EQ(RenderBlocks(renderer, {heading}), QStringLiteral("        <h6 id=\"lexora-heading-1\">x</h6>\r\n"));
}

TEST(KvdHtmlRendererTest, UnknownElementNameIsAnArgumentError)
{
    try {
        KvdHtmlElementNameResolver::Resolve(static_cast<KvdHtmlElementName>(5));
        // Reached only when Resolve returns normally. Without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        // The message is searched, not compared whole, so it may hold more than the description
        // and the argument name.
        EXPECT_NE(std::string(error.what()).find("Unsupported KVD HTML element name."), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("elementNameValue"), std::string::npos);
    }
}

TEST(KvdHtmlRendererTest, ListsAreLabelledWithKindAndItemCount)
{
    KvdHtmlRenderer renderer;
    // The second list has its kind cast from the number 4 and is written as an unordered list, not
    // refused. Its item has no runs but still gets an element and counts in the label. The label
    // keeps the plural for a count of 1.
    const QString html = RenderBlocks(
        renderer, {std::make_shared<KvdListBlock>(KvdListKind::Ordered,
                                                  QList<KvdListItem>{KvdListItem({test::Text(QStringLiteral("a"))})}),
                   std::make_shared<KvdListBlock>(static_cast<KvdListKind>(4), QList<KvdListItem>{KvdListItem()})});
    EXPECT_EQ(html, QStringLiteral("        <ol aria-label=\"Ordered list with 1 items\">\r\n"
                                   "          <li>a</li>\r\n"
                                   "        </ol>\r\n"
                                   "        <ul aria-label=\"Unordered list with 1 items\">\r\n"
                                   "          <li></li>\r\n"
                                   "        </ul>\r\n"));
}

TEST(KvdHtmlRendererTest, ImageWithoutWidthHasNoStyle)
{
    KvdHtmlRenderer renderer;
    // The block's "1:1" is looked up here to get the path. The quotes in the path have to be
    // escaped, or they would end the src attribute early.
    const KvdImageSourceMap sources({{QStringLiteral("1:1"), QStringLiteral("d-assets/a \"b\".png")}});
    EXPECT_EQ(RenderBlocks(renderer,
                           {std::make_shared<KvdImageBlock>(QStringLiteral("1:1"), QStringLiteral("Image 1, Page 1"),
                                                            QStringLiteral("A <chart>"), 0)},
                           sources),
              QStringLiteral("        <figure class=\"pdf-image\">\r\n"
                             "          <img src=\"d-assets/a &quot;b&quot;.png\" alt=\"A &lt;chart&gt;\">\r\n"
                             "        </figure>\r\n"));
}

TEST(KvdHtmlRendererTest, LinksWithUnsafeTargetsStayText)
{
    // The case of the scheme doesn't matter, and a live target is written as given, so "HTTP"
    // stays in capitals. A space before the scheme doesn't turn a refused target into a link.
    const struct
    {
        const char* href;
        bool live;
    } cases[] = {
        {"https://example.org", true},   {"HTTP://example.org", true}, {"mailto:a@example.org", true},
        {"javascript:alert(1)", false},  {" javascript:alert(1)", false}, {"file:///etc/passwd", false},
        {"data:text/html,x", false},     {"", false},
    };
    for (const auto& c : cases) {
        QString html;
        KvdHtmlInlineWriter().AppendInlineRuns(
            html, {test::Link(QStringLiteral("go <now>"), QString::fromLatin1(c.href), QStringLiteral("label"))});
        // When the target is refused, the whole link element goes, label included, and just the
        // escaped text is left.
        const QString expected = c.live ? QStringLiteral("<a href=\"") + QString::fromLatin1(c.href)
                                              + QStringLiteral("\" aria-label=\"label\">go &lt;now&gt;</a>")
                                        : QStringLiteral("go &lt;now&gt;");
        EXPECT_EQ(html, expected) << c.href;
    }
}

TEST(KvdHtmlRendererTest, TableWithoutHeaderRowsOrWithoutBodyRows)
{
    KvdHtmlRenderer renderer;
    // The table without rows writes nothing and takes no number. The second takes number 1, though
    // it has no id to show it, which is why the third is table 2.
    const QString html = RenderBlocks(
        renderer, {std::make_shared<KvdTableBlock>(QString(), QString(), QList<KvdTableRow>{}),
                   std::make_shared<KvdTableBlock>(QStringLiteral(" "), QString(),
                                                   QList<KvdTableRow>{KvdTableRow({Cell(QStringLiteral("a"))}, false),
                                                                      KvdTableRow({Cell(QStringLiteral("h"), true)}, true)}),
                   std::make_shared<KvdTableBlock>(QStringLiteral("C"), QString(),
                                                   QList<KvdTableRow>{KvdTableRow({Cell(QStringLiteral("h"), true)}, true)})});
    // A caption of blanks counts as none, so the first table written has neither caption nor
    // aria-labelledby. The last has no body rows and so gets no tbody.
    EXPECT_EQ(html, QStringLiteral("        <table class=\"pdf-table\">\r\n"
                                   "          <tbody>\r\n"
                                   "            <tr>\r\n"
                                   "              <td>a</td>\r\n"
                                   "            </tr>\r\n"
                                   "            <tr>\r\n"
                                   "              <td>h</td>\r\n" // a header row after a body row is a body row
                                   "            </tr>\r\n"
                                   "          </tbody>\r\n"
                                   "        </table>\r\n"
                                   "        <table class=\"pdf-table\" aria-labelledby=\"kvd-table-2-caption\">\r\n"
                                   "          <caption id=\"kvd-table-2-caption\" class=\"sr-only\">C</caption>\r\n"
                                   "          <thead>\r\n"
                                   "            <tr>\r\n"
                                   "              <th id=\"kvd-table-2-h-0-0\">h</th>\r\n"
                                   "            </tr>\r\n"
                                   "          </thead>\r\n"
                                   "        </table>\r\n"));
}

TEST(KvdHtmlRendererTest, DataCellsPointAtOverlappingColumnHeadersThenRowHeaders)
{
    KvdHtmlRenderer renderer;
    // Ids hold row and column: "h" for headers in the head rows, "rh" for row headers. "x" stands
    // in column 1 of row 1 and so names h-0-1 and then rh-1-0. "wide" covers columns 2 and 3, but
    // the head row ends at column 2, so it names h-0-2 alone before the row header.
    const QString html = RenderBlocks(
        renderer,
        {std::make_shared<KvdTableBlock>(
            QString(), QString(),
            QList<KvdTableRow>{
                KvdTableRow({Cell(QStringLiteral("A"), true), Cell(QStringLiteral("B"), true), Cell(QStringLiteral("C"), true)},
                            true),
                KvdTableRow({Cell(QStringLiteral("r"), true, KvdTableHeaderScope::Row), Cell(QStringLiteral("x")),
                             KvdTableCell(QStringLiteral("wide"), 2, 1, false, KvdTableHeaderScope::None, QString())},
                            false),
            })});
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<td headers=\"kvd-table-1-h-0-1 kvd-table-1-rh-1-0\">x</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<td headers=\"kvd-table-1-h-0-2 kvd-table-1-rh-1-0\" colspan=\"2\">wide</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th id=\"kvd-table-1-rh-1-0\" scope=\"row\">r</th>")));
}

TEST(KvdHtmlRendererTest, CellsBelowARowSpanPointAtTheirOwnColumnAndTheSpanningRowHeader)
{
    KvdHtmlRenderer renderer;
    // "r" fills column 0 of rows 1 and 2, so "z", though first in its row, stands in column 1.
    // Counting only the row's own cells would point it at h-0-0. Its row header keeps the id from
    // row 1, where the span starts.
    const QString html = RenderBlocks(
        renderer,
        {std::make_shared<KvdTableBlock>(
            QString(), QString(),
            QList<KvdTableRow>{
                KvdTableRow({Cell(QStringLiteral("A"), true), Cell(QStringLiteral("B"), true), Cell(QStringLiteral("C"), true)},
                            true),
                KvdTableRow({KvdTableCell(QStringLiteral("r"), 1, 2, true, KvdTableHeaderScope::Row, QString()),
                             Cell(QStringLiteral("x")), Cell(QStringLiteral("y"))},
                            false),
                KvdTableRow({Cell(QStringLiteral("z")), Cell(QStringLiteral("w"))}, false),
            })});
    EXPECT_TRUE(html.contains(QStringLiteral("<th id=\"kvd-table-1-rh-1-0\" scope=\"row\" rowspan=\"2\">r</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td headers=\"kvd-table-1-h-0-1 kvd-table-1-rh-1-0\">z</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td headers=\"kvd-table-1-h-0-2 kvd-table-1-rh-1-0\">w</td>")));
}

TEST(KvdHtmlRendererTest, MissingCollaboratorsAreNamed)
{
    // Passes only if the constructor throws invalid_argument with the argument's name in its
    // message. Both failures are non-fatal, so one bad case doesn't hide the next.
    const auto expectNamed = [](const std::function<void()>& create, const char* name) {
        try {
            create();
            ADD_FAILURE() << name;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    };
    const auto inlineWriter = std::make_shared<KvdHtmlInlineWriter>();
    expectNamed([] { KvdHtmlRenderer(nullptr, std::make_shared<KvdHtmlStylesheet>()); }, "pageWriterInstance");
    expectNamed([] { KvdHtmlRenderer(std::make_shared<KvdHtmlPageWriter>(), nullptr); }, "stylesheetInstance");
    expectNamed([] { KvdHtmlPageWriter(nullptr); }, "blockWriterInstance");
    // Just one argument is null in each call, so the name in the message can't come from another.
    expectNamed([] { KvdHtmlBlockWriter(nullptr, std::make_shared<KvdHtmlImageWriter>(), std::make_shared<KvdHtmlTableWriter>()); },
                "inlineWriterInstance");
    expectNamed([&] { KvdHtmlBlockWriter(inlineWriter, nullptr, std::make_shared<KvdHtmlTableWriter>()); },
                "imageWriterInstance");
    expectNamed([&] { KvdHtmlBlockWriter(inlineWriter, std::make_shared<KvdHtmlImageWriter>(), nullptr); },
                "tableWriterInstance");
    expectNamed([] { KvdHtmlTableWriter(nullptr, std::make_shared<KvdInlineRunBuilder>()); }, "inlineWriterInstance");
    expectNamed([&] { KvdHtmlTableWriter(inlineWriter, nullptr); }, "inlineRunBuilderInstance");
}

} // namespace
} // namespace qzo
