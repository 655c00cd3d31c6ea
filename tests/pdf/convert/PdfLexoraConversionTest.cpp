/*
 * Runs whole PDF conversions in a temporary folder and checks what comes out: the HTML, the .kvd
 * file beside it, the assets, the log and the debug report. Each test draws a small PDF with
 * TestPdfWriter, saves it through the fixture and converts it, either directly on a converter or
 * through the service, whose coroutine Await drives in a nested event loop. The checks then read
 * the written files back as text. Output goes below the data folder and the log into the local
 * folder, so the failure tests can assert that nothing was left in either.
 */
#include "pdf/convert/IPdfLexoraConversionDebugSink.h"
#include "pdf/convert/PdfLexoraConversionErrorClassifier.h"
#include "pdf/convert/PdfLexoraConversionLog.h"
#include "pdf/convert/PdfLexoraConversionService.h"
#include "pdf/convert/PdfLexoraConverter.h"
#include "pdf/convert/PdfLexoraFileNotFoundError.h"
#include "pdf/extraction/PdfLexoraConversionCancelledError.h"
#include "pdf/output/PdfLexoraOutputPathProvider.h"
#include "pdf/parser/PdfParserError.h"
#include "support/TestPdfWriter.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stop_token>

namespace qzo {
namespace {

using test::TestPdfWriter;
using Font = TestPdfWriter::Font;

// Stands in for the debug output: it keeps each report and the thread that wrote it, or throws in
// its place. Whether it says it is enabled also decides how the converter works, since an enabled
// sink makes it hold the whole document for the report.
class RecordingSink : public IPdfLexoraConversionDebugSink
{
public:
    explicit RecordingSink(bool enabled, bool failing = false) : m_enabled(enabled), m_failing(failing) {}

    bool IsEnabled() const override { return m_enabled; }
    void Write(const QString& reportText) override
    {
        // Throws before anything is recorded, so a failing sink's Reports stays empty.
        if (m_failing)
            throw std::runtime_error("console gone");
        Reports << reportText;
        WriterThread = QThread::currentThread();
    }

    QStringList Reports;
    // Null until the first successful Write, then the thread of the latest one.
    QThread* WriterThread = nullptr;

private:
    bool m_enabled;
    bool m_failing;
};

// Runs the task to its end and stores either its result or its exception. The three references
// point into Await's frame, so this coroutine must finish before Await returns. The quit() stands
// after the catch so that a failed task ends the wait as well.
QCoro::Task<> Collect(QCoro::Task<PdfLexoraConversionResult> task, std::optional<PdfLexoraConversionResult>& result,
                      std::exception_ptr& error, QEventLoop& loop)
{
    try {
        result = co_await std::move(task);
    } catch (...) {
        // The exception is kept as a pointer and rethrown in Await, which preserves its type: the
        // tests can catch PdfParserError or expect std::runtime_error just as if the call had been
        // synchronous.
        error = std::current_exception();
    }
    loop.quit();
}

// Waits for the conversion in a nested event loop and rethrows its error.
PdfLexoraConversionResult Await(QCoro::Task<PdfLexoraConversionResult> task)
{
    QEventLoop loop;
    std::optional<PdfLexoraConversionResult> result;
    std::exception_ptr error;
    QCoro::Task<> collector = Collect(std::move(task), result, error, loop);
    // A QCoro task starts at once, so Collect may already be done here. Its quit() then came
    // before exec(), where it has no effect, and entering the loop would wait forever.
    if (!result && !error)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    // Collect sets exactly one of the two, so without an error the result holds a value.
    return *result;
}

// A file that cannot be opened reads as an empty string. The log checks rely on this: when no log
// was written, LogText() is empty and a check that it lacks some text holds.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Gives each test its own temporary folder with one place for the output and one for the log. The
// fixture only names the two subfolders and never creates them, which lets a test check that a
// conversion refused early did not create them either.
class PdfLexoraConversionTest : public ::testing::Test
{
protected:
    QString DataFolder() const { return m_dir.filePath("data"); }
    QString LocalFolder() const { return m_dir.filePath("local"); }
    QString LogText() const { return ReadText(QDir(LocalFolder()).filePath("PdfConversion.log")); }

    // Builds a new converter on the same two folders at each call, so several conversions in one
    // test add to one log. Without a sink, or with a disabled one, no report is built and the
    // pages are converted one by one.
    std::shared_ptr<PdfLexoraConverter> Converter(std::shared_ptr<IPdfLexoraConversionDebugSink> sink = nullptr) const
    {
        return std::make_shared<PdfLexoraConverter>(DataFolder(), LocalFolder(),
                                                    PdfAccessibleStrings::TranslationsProvider{}, std::move(sink));
    }

    // Searches all subfolders but lists files only, so an empty folder left by a failed conversion
    // does not count as output. A data folder that does not exist gives an empty list.
    QStringList OutputFiles() const
    {
        QStringList files;
        QDirIterator it(DataFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    QString Save(const TestPdfWriter& pdf, const QString& name)
    {
        const QString path = m_dir.filePath(name);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so compile
        // only in functions returning void.
        EXPECT_TRUE(pdf.Save(path));
        return path;
    }

    QString SmallPdf()
    {
        TestPdfWriter pdf;
        pdf.AddPage().Text(72, 700, 11, "A single sentence of body text on one page.");
        return Save(pdf, "small.pdf");
    }

    // Removed with everything in it when the fixture is destroyed at the end of the test.
    QTemporaryDir m_dir;
};

// Header, body of a page, footer with the page number; every body word is unique in the document.
void RunningPage(TestPdfWriter::Page& page, int number)
{
    // The y axis points up in a PDF: 760 lies above the first body line at 710 and 40 far below
    // the last one. The foot differs from page to page, as in "Page 2 of 3", so it cannot be
    // recognised as running text by equality alone.
    page.Text(72, 760, 9, "Harbour Quarterly Bulletin");
    page.Text(300, 40, 9, QStringLiteral("Page %1 of 3").arg(number));
}

// Three pages with a running head and foot, headings of three sizes, a list, an image and a link.
void KeepersPdf(TestPdfWriter& pdf)
{
    TestPdfWriter::Page& first = pdf.AddPage();
    RunningPage(first, 1);
    // Three bold sizes make the three heading levels: 24, 16 and, further down, 12 pt, the last
    // only one point larger than the 11 pt body.
    first.Text(72, 710, 24, "Lighthouse Keeping Today", Font::HelveticaBold);
    first.Text(72, 672, 16, "Daily Duties", Font::HelveticaBold);
    first.Text(72, 646, 11, "Keepers polish every lens before sunset and record weather changes in");
    first.Text(72, 632, 11, "journals that visitors rarely see, although archives hold copies since");
    first.Text(72, 618, 11, "eighteen ninety when the station opened beside rocky cliffs.");
    first.Text(72, 590, 12, "Supplies", Font::HelveticaBold);
    // Octal 225 is the bullet in WinAnsiEncoding. It is drawn in a text object of its own on the
    // baseline of the item's words but 18 pt to their left, so marker and words reach the
    // converter as separate pieces.
    first.Raw("BT /F1 11 Tf 72 566 Td (\\225) Tj ET\n");
    first.Text(90, 566, 11, "Kerosene barrels");
    first.Raw("BT /F1 11 Tf 72 552 Td (\\225) Tj ET\n");
    first.Text(90, 552, 11, "Spare wicks");
    // 8 by 8 pixels of 3 bytes each, 192 bytes of one grey; the page shows them scaled to 120 by
    // 120 pt.
    const QByteArray pixels(8 * 8 * 3, char(0x40));
    first.Image(72, 380, 120, 120, 8, 8, pixels);
    first.Text(72, 340, 11, "Guides live at https://example.org/keepers for curious readers plus");
    // The sentence has no full stop here and goes on at the top of page 2, with the foot of one
    // page and the head of the next in between. The converted text has to join "interruption" and
    // "because" across them.
    first.Text(72, 326, 11, "students who continue onto following pages without interruption");
    TestPdfWriter::Page& second = pdf.AddPage();
    RunningPage(second, 2);
    second.Text(72, 710, 11, "because storms demand attention whatever season arrives next.");
    TestPdfWriter::Page& third = pdf.AddPage();
    RunningPage(third, 3);
    third.Text(72, 710, 11, "Finally retirement brings quiet mornings.");
}

// Compares the visible text of the article with the words drawn on the pages. Since every body
// word is unique, a forward search that moves on after each hit proves the order, and a second
// search behind the hit proves that no word appears again.
TEST_F(PdfLexoraConversionTest, GeneratedDocumentConvertsWithEveryBodyWordOnceInOrder)
{
    TestPdfWriter pdf;
    KeepersPdf(pdf);
    const QString path = Save(pdf, "keepers.pdf");

    PdfLexoraConversionService service(Converter());
    const PdfLexoraConversionResult result =
        Await(service.ConvertAsync({path, QStringLiteral("en")}));

    const QString html = ReadText(result.HtmlFilePath);
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(result.HtmlFilePath.startsWith(QDir(DataFolder()).filePath("Temp/HTML/lexora-keepers-")));
    // Cutting five characters removes ".html"; the .kvd file has the same base name in the same
    // folder.
    EXPECT_TRUE(QFile::exists(result.HtmlFilePath.chopped(5) + ".kvd"));

    const qsizetype articleStart = html.indexOf("<article");
    QString body = html.mid(articleStart);
    // The title heading goes first and with its text, as it holds the document's title and not
    // words of a page. Once the tags are stripped it could no longer be told apart. Stripping puts
    // nothing in a tag's place, so elements without white space between them would fuse their
    // words and be reported as missing.
    body.remove(QRegularExpression("<h1[^>]*>.*?</h1>"));
    body.remove(QRegularExpression("<[^>]*>"));
    const QStringList expected =
        QStringLiteral("Lighthouse Keeping Today Daily Duties Keepers polish every lens before sunset and record "
                       "weather changes in journals that visitors rarely see, although archives hold copies since "
                       "eighteen ninety when the station opened beside rocky cliffs. Supplies Kerosene barrels Spare "
                       "wicks Guides live at https://example.org/keepers for curious readers plus students who "
                       "continue onto following pages without interruption because storms demand attention whatever "
                       "season arrives next. Finally retirement brings quiet mornings.")
            .split(' ');
    qsizetype position = 0;
    for (const QString& word : expected) {
        // Escaping makes the dot in "cliffs." literal. The look-around bars hits inside longer
        // words and inside the link: a search for "keepers" would not match the end of
        // "example.org/keepers", because a slash comes before it.
        const QRegularExpression whole("(?<![\\w/.])" + QRegularExpression::escape(word) + "(?![\\w/])");
        const QRegularExpressionMatch match = whole.match(body, position);
        // Has to stop the test: without a match capturedEnd() is -1 and the searches after it
        // would start at a wrong place.
        ASSERT_TRUE(match.hasMatch()) << "missing or out of order: " << word.toStdString() << "\n"
                                      << body.toStdString();
        EXPECT_FALSE(whole.match(body, match.capturedEnd()).hasMatch()) << "twice: " << word.toStdString();
        position = match.capturedEnd();
    }
    // These words occur only in the running head and foot, so finding them would mean that page
    // furniture got into the body.
    EXPECT_FALSE(body.contains("Harbour")) << body.toStdString();
    EXPECT_FALSE(body.contains("of 3"));
    EXPECT_TRUE(html.contains("href=\"https://example.org/keepers\""));

    const QRegularExpressionMatch image = QRegularExpression("<img[^>]*src=\"([^\"]+)\"").match(html);
    ASSERT_TRUE(image.hasMatch());
    // The src is relative to the HTML file, so it is resolved against that file's folder and not
    // against the working directory.
    const QString imageFile = QFileInfo(result.HtmlFilePath).dir().filePath(image.captured(1));
    EXPECT_TRUE(image.captured(1).contains("-assets/page-1-image-1.png"));
    EXPECT_TRUE(ReadText(imageFile).size() > 0);

    const QString log = LogText();
    // The byte order mark is checked on the raw bytes, because decoding to a QString can drop it.
    QFile logFile(QDir(LocalFolder()).filePath("PdfConversion.log"));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(logFile.readAll().startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(log.contains(" Source=" + path + " Bytes="));
    EXPECT_TRUE(log.contains("Output=" + result.HtmlFilePath + "\r\n"));
    // The line count is left open, as it depends on how the text pieces are grouped; the counts of
    // pages, images and tables are fixed by the drawing. The pattern ends with CRLF, so nothing
    // may follow the last count.
    EXPECT_TRUE(log.contains(QRegularExpression("Pages=3 Lines=\\d+ Images=1 RenderableImages=1 Tables=0\r\n")));
    EXPECT_TRUE(log.contains(QRegularExpression("  Page 3: Lines=\\d+ Images=0 RenderableImages=0 Tables=0\r\n")));
}

// Without a report to build, the pages go one by one from extraction to the files; with one, the
// whole document is held. Both write the same files and the same summary, with the heading levels
// settled across the pages.
TEST_F(PdfLexoraConversionTest, PageByPageConversionWritesWhatTheWholeDocumentWrites)
{
    TestPdfWriter pdf;
    KeepersPdf(pdf);
    // The 20 pt heading falls between the 24 and 16 pt ones of page 1. The order of sizes is then
    // 24, 20, 16, 12 and is known in full only after the last page, which is the hard case for a
    // converter that handles pages singly.
    pdf.AddPage().Text(72, 710, 20, "Winter Storms", Font::HelveticaBold).Text(72, 680, 11, "Closing words here.");
    const QString path = Save(pdf, "keepers.pdf");

    const QString streamedPath = Converter()->ConvertToLexoraFile(path, "en");
    auto sink = std::make_shared<RecordingSink>(true);
    // A data folder of its own keeps the two outputs apart, while the shared local folder puts
    // both summaries into one log, where they are compared below.
    const QString heldPath = PdfLexoraConverter(m_dir.filePath("whole"), LocalFolder(), {}, sink)
                                 .ConvertToLexoraFile(path, "en");
    // Proves that the second conversion really took the way that builds a report.
    ASSERT_EQ(sink->Reports.size(), 1);

    const QString streamedName = QFileInfo(streamedPath).completeBaseName();
    const QString heldName = QFileInfo(heldPath).completeBaseName();
    const QString html = ReadText(streamedPath);
    // The document title takes h1, so the largest heading of the pages starts at h2.
    EXPECT_TRUE(html.contains("<h2 id=\"lexora-heading-1\">Lighthouse Keeping Today</h2>")) << html.toStdString();
    // The HTML names its asset folder after its own file, and the two file names may differ.
    // Replacing each name with X leaves only the differences in content.
    EXPECT_EQ(QString(html).replace(streamedName, "X"), ReadText(heldPath).replace(heldName, "X"));
    EXPECT_EQ(ReadText(streamedPath.chopped(5) + ".kvd"), ReadText(heldPath.chopped(5) + ".kvd"));
    EXPECT_EQ(ReadText(QFileInfo(streamedPath).dir().filePath(streamedName + "-assets/page-1-image-1.png")),
              ReadText(QFileInfo(heldPath).dir().filePath(heldName + "-assets/page-1-image-1.png")));

    QStringList summaries;
    // Takes the "Pages=" line and the "  Page n:" lines directly after it as one match for each
    // conversion. The lines with the output path are left out, since the paths differ by design.
    QRegularExpressionMatchIterator it =
        QRegularExpression("Pages=[^\r]*\r\n(  Page [^\r]*\r\n)*").globalMatch(LogText());
    while (it.hasNext())
        summaries << it.next().captured();
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(summaries[0], summaries[1]);
    EXPECT_TRUE(summaries[0].startsWith("Pages=4 "));
}

// A table of sales figures drawn at (72, top): one header row and four body rows of 20 pt,
// columns of 110 pt, drawn without lines, with its frame only, or with every row and column line.
enum class Drawing { Borderless, Frame, Ruled };

// GoogleTest finds this function by argument-dependent lookup and prints the parameter with it
// instead of raw bytes. The suite below also builds its test names from it, so the words may hold
// only letters, digits and underscores and must differ from each other.
void PrintTo(Drawing drawing, std::ostream* out)
{
    *out << (drawing == Drawing::Ruled ? "Ruled" : drawing == Drawing::Frame ? "Frame" : "Borderless");
}

// Row r fills the band from top - r * 20 down to top - (r + 1) * 20, and its text sits 6 pt above
// the lower edge and 6 pt inside the column. With top = 690 the header band is 690 to 670 with its
// baseline at 676, and the second column's text starts at 72 + 6 + 110 = 188.
void SalesTable(TestPdfWriter::Page& page, double top, Drawing drawing)
{
    const QList<QStringList> rows{{"Region", "Spring", "Summer", "Total"},
                                  {"Northfield", "1,204", "1,388", "2,592"},
                                  {"Eastmoor", "987", "1,045", "2,032"},
                                  {"Southbay", "1,560", "1,702", "3,262"},
                                  {"Westholm", "842", "903", "1,745"}};
    const double left = 72;
    const double width = 110;
    const double height = 20;
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            page.Text(left + 6 + c * width, top - (r + 1) * height + 6, 11, rows[r][c],
                      r == 0 ? Font::HelveticaBold : Font::Helvetica);
    // Here only the alignment of the words and the bold first row mark the table.
    if (drawing == Drawing::Borderless)
        return;
    if (drawing == Drawing::Frame) {
        // The rectangle is given by its lower left corner: with top = 690 that is y = 690 - 5 * 20
        // = 590.
        page.Rect(left, top - rows.size() * height, 4 * width, rows.size() * height, false, true);
        return;
    }
    // Five rows need six lines and four columns need five, hence <= in both loops.
    for (qsizetype r = 0; r <= rows.size(); ++r)
        page.Line(left, top - r * height, left + 4 * width, top - r * height);
    for (int c = 0; c <= 4; ++c)
        page.Line(left + c * width, top, left + c * width, top - rows.size() * height);
}

// Reduces the HTML to the article's visible words. The title and the captions are removed together
// with their text before the remaining tags go, because afterwards nothing would mark where they
// began and ended.
QString ArticleText(const QString& html)
{
    QString body = html.mid(html.indexOf("<article"));
    body.remove(QRegularExpression("<h1[^>]*>.*?</h1>"));
    body.remove(QRegularExpression("<caption[^>]*>.*?</caption>")); // names the header cells again
    return body.remove(QRegularExpression("<[^>]*>"));
}

// The words in this order, as whole words, each as often in the text as in `words`.
void ExpectWordsOnceInOrder(const QString& text, const QString& words)
{
    const QStringList expected = words.split(' ');
    qsizetype position = 0;
    for (const QString& word : expected) {
        // The comma counts as part of a word here, so "204" would not be found inside "1,204", nor
        // "8" inside "1,980". A word that ends in a comma carries it in the search text itself.
        const QRegularExpression whole("(?<![\\w,])" + QRegularExpression::escape(word) + "(?![\\w,])");
        const QRegularExpressionMatch match = whole.match(text, position);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(match.hasMatch()) << "missing or out of order: " << word.toStdString() << "\n"
                                      << text.toStdString();
        // Counts over the whole text, not only behind the last hit, so a word may repeat when it
        // does so in the expected text. "Visitors" is expected twice in the merged header test and
        // must then occur exactly twice.
        EXPECT_EQ(text.count(whole), expected.count(word)) << word.toStdString() << "\n" << text.toStdString();
        position = match.capturedEnd();
    }
}

// TEST_P needs a class that is both a test fixture and a source of parameters; this one adds
// GetParam() to the helpers of the conversion fixture.
class PdfLexoraTableConversionTest : public PdfLexoraConversionTest, public ::testing::WithParamInterface<Drawing>
{
};

// Expects the same table from all three drawings, so the way its cells were found, by lines or by
// alignment, must not show in the result.
TEST_P(PdfLexoraTableConversionTest, SalesTableBecomesAnHtmlTableWithHeaderCells)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    page.Text(72, 720, 11, "Quarterly figures follow for every branch office of the cooperative.");
    // The table reaches from 690 down to 590, with a sentence 30 pt above and another 30 pt below
    // it. If either were drawn into the table, the row count of five would no longer hold.
    SalesTable(page, 690, GetParam());
    page.Text(72, 560, 11, "Totals include returns processed before closing date.");
    const QString path = Save(pdf, "sales.pdf");

    const QString html = ReadText(Converter()->ConvertToLexoraFile(path, "en"));
    ASSERT_EQ(html.count("<table"), 1) << html.toStdString();
    const QString table = html.mid(html.indexOf("<table"), html.indexOf("</table>") - html.indexOf("<table"));
    EXPECT_EQ(table.count("<tr"), 5) << table.toStdString();
    EXPECT_EQ(table.count("scope=\"col\""), 4) << table.toStdString();
    // The space or bracket after "th" keeps the thead element out of the count.
    EXPECT_EQ(table.count(QRegularExpression("<th[ >]")), 8) << table.toStdString(); // plus one row header a row
    // Four body rows with three figures each make 12; their first cells are row headers and
    // counted as th above.
    EXPECT_EQ(table.count("<td"), 12) << table.toStdString();
    EXPECT_TRUE(table.contains(QRegularExpression("<th[^>]*>\\s*Region\\s*</th>"))) << table.toStdString();
    EXPECT_TRUE(table.contains(QRegularExpression("<td[^>]*>\\s*1,388\\s*</td>"))) << table.toStdString();
    ExpectWordsOnceInOrder(ArticleText(html),
                           "Quarterly figures follow for every branch office of the cooperative. Region Spring "
                           "Summer Total Northfield 1,204 1,388 2,592 Eastmoor 987 1,045 2,032 Southbay 1,560 "
                           "1,702 3,262 Westholm 842 903 1,745 Totals include returns processed before "
                           "closing date.");
    EXPECT_TRUE(LogText().contains(QRegularExpression("Pages=1 Lines=\\d+ Images=0 RenderableImages=0 Tables=1\r\n")));
}

// Creates one test per drawing, named by the word that PrintTo writes, so a failure shows which
// drawing broke.
INSTANTIATE_TEST_SUITE_P(Drawn, PdfLexoraTableConversionTest,
                         ::testing::Values(Drawing::Borderless, Drawing::Frame, Drawing::Ruled),
                         [](const ::testing::TestParamInfo<Drawing>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// Draws a header of two rows in which "Visitors" spans the second and third column, while "Museum"
// and "Staff" each span both rows. The lines follow the merged cells, so the cell structure can be
// read only from where lines are absent.
TEST_F(PdfLexoraConversionTest, RuledTableWithAMergedHeaderCellGetsOneHeaderRowNamingBothLevels)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    page.Text(72, 720, 11, "Seasonal visitors counted at each lighthouse museum.");
    const double left = 72;
    const double width = 110;
    const double top = 690;
    const double height = 20;
    page.Text(left + 6, top - height + 6, 11, "Museum", Font::HelveticaBold);
    // Starts at x = 262 in the merged cell from 182 to 402 and runs across x = 292, where the two
    // columns below it part. The word therefore belongs to neither of them by position alone.
    page.Text(left + width + 80, top - height + 6, 11, "Visitors", Font::HelveticaBold);
    page.Text(left + 3 * width + 6, top - height + 6, 11, "Staff", Font::HelveticaBold);
    page.Text(left + width + 6, top - 2 * height + 6, 11, "Spring", Font::HelveticaBold);
    page.Text(left + 2 * width + 6, top - 2 * height + 6, 11, "Autumn", Font::HelveticaBold);
    const QList<QStringList> body{{"Northcape", "4,210", "3,115", "12"},
                                  {"Rockpoint", "2,640", "1,980", "8"},
                                  {"Gullhaven", "5,305", "4,470", "15"}};
    // Two header rows come first, so body row r lies in band r + 2: for r = 0 that is 650 to 630,
    // with the baseline at 690 - 60 + 6 = 636.
    for (qsizetype r = 0; r < body.size(); ++r)
        for (qsizetype c = 0; c < body[r].size(); ++c)
            page.Text(left + 6 + c * width, top - (r + 3) * height + 6, 11, body[r][c]);
    const double bottom = top - 5 * height;
    for (int r : {0, 2, 3, 4, 5})
        page.Line(left, top - r * height, left + 4 * width, top - r * height);
    page.Line(left + width, top - height, left + 3 * width, top - height); // under the merged cell only
    for (int c : {0, 1, 3, 4})
        page.Line(left + c * width, top, left + c * width, bottom);
    page.Line(left + 2 * width, top - height, left + 2 * width, bottom); // not through the merged cell
    const QString path = Save(pdf, "museums.pdf");

    const QString html = ReadText(Converter()->ConvertToLexoraFile(path, "en"));
    ASSERT_EQ(html.count("<table"), 1) << html.toStdString();
    // The two header levels read as one row: each column header names its group.
    const QStringList headers{"Museum", "Visitors Spring", "Visitors Autumn", "Staff"};
    for (const QString& header : headers)
        EXPECT_TRUE(html.contains(QRegularExpression("<th[^>]*scope=\"col\"[^>]*>" + header + "</th>")))
            << header.toStdString() << "\n" << html.toStdString();
    ExpectWordsOnceInOrder(ArticleText(html), "Seasonal visitors counted at each lighthouse museum. Museum Visitors "
                                              "Spring Visitors Autumn Staff Northcape 4,210 3,115 12 Rockpoint "
                                              "2,640 1,980 8 Gullhaven 5,305 4,470 15");
}

// A downloaded file is often named by a number or a hash: the title the file gives itself names
// the document when it is set; a blank one does not.
TEST_F(PdfLexoraConversionTest, DocumentTitleIsTheFilesOwnTitleWhenSet)
{
    // White space at the ends goes and a line break inside becomes one space. Letters outside
    // ASCII appear as numeric references: Å is U+00C5, thus 197, and é is U+00E9, thus 233. A
    // title of blanks counts as none, and the file name without its suffix takes its place.
    for (const auto& [title, expected] : {std::pair<QString, QString>{"  Harbour Report\n2025 ", "Harbour Report 2025"},
                                         {"Ålesund Café Guide", "&#197;lesund Caf&#233; Guide"},
                                         {"   ", "e3b0c442"}}) {
        TestPdfWriter pdf;
        pdf.SetTitle(title);
        pdf.AddPage().Text(72, 700, 11, "A single sentence of body text on one page.");
        const QString html = ReadText(Converter()->ConvertToLexoraFile(Save(pdf, "e3b0c442.pdf"), "en"));
        EXPECT_TRUE(html.contains("<title>" + expected + "</title>")) << html.toStdString();
        EXPECT_TRUE(html.contains("<h1 id=\"lexora-document-title\">" + expected + "</h1>")) << html.toStdString();
    }
}

// A PDF downloaded under a name of the download folder's is converted under the name it goes by:
// the title, the heading and the output file are named after it, page by page and with a report
// alike; the file's own title still comes first, and the file read is the one given.
TEST_F(PdfLexoraConversionTest, ADocumentNameStandsWhereTheFilesNameWould)
{
    const struct
    {
        QString OwnTitle;
        QString Title;
    } cases[] = {{QString(), "Council minutes"}, {"Harbour Report", "Harbour Report"}};
    // An enabled sink makes the converter hold the document for the report, a disabled one lets it
    // go page by page. Both ways have to settle the title alike, so each case runs in both.
    for (const bool report : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(report ? "with a report" : "page by page");
            TestPdfWriter pdf;
            pdf.SetTitle(c.OwnTitle);
            pdf.AddPage().Text(72, 700, 11, "A single sentence of body text on one page.");
            const QString path = Save(pdf, "doc-c53355a4e10b32b1.pdf");
            auto sink = std::make_shared<RecordingSink>(report);
            const QString htmlPath =
                Converter(sink)->ConvertToLexoraFile(PdfLexoraConversionRequest{path, "en", "Council minutes.pdf"});
            const QString html = ReadText(htmlPath);
            EXPECT_TRUE(html.contains("<title>" + c.Title + "</title>")) << html.toStdString();
            EXPECT_TRUE(html.contains("<h1 id=\"lexora-document-title\">" + c.Title + "</h1>")) << html.toStdString();
            EXPECT_TRUE(html.contains("A single sentence of body text")) << html.toStdString();
            // The document name goes into the file name with its space turned into a hyphen, even
            // when the file's own title wins for the heading. The hash still comes from the path
            // that was read, not from the name.
            EXPECT_TRUE(QFileInfo(htmlPath).fileName().startsWith("lexora-Council-minutes-" + PdfLexoraOutputPathProvider::HashPath(path)))
                << htmlPath.toStdString();
            // Confirms that the intended one of the two ways was taken.
            EXPECT_EQ(sink->Reports.size(), report ? 1 : 0);
        }
    }
}

TEST_F(PdfLexoraConversionTest, TwoColumnProseConvertsWithoutTables)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    const QStringList left{"Morning ferries leave the north pier at", "seven and return before noon when the",
                           "weather allows safe passage across the", "sound toward the outer islands today."};
    const QStringList right{"Evening crossings depend on tides that", "the harbour office posts each week so",
                            "travellers can plan trips with enough", "time for connections on the mainland."};
    for (qsizetype i = 0; i < left.size(); ++i) {
        page.Text(72, 720 - i * 14, 10, left[i]);
        page.Text(320, 720 - i * 14, 10, right[i]);
    }
    const QString path = Save(pdf, "ferries.pdf");

    const QString html = ReadText(Converter()->ConvertToLexoraFile(path, "en"));
    EXPECT_FALSE(html.contains("<table")) << html.toStdString();
}

// Markers at x = 72 and words at x = 90 line up like two narrow columns, and still must not become
// a table.
TEST_F(PdfLexoraConversionTest, ProseAndBulletsConvertWithoutTables)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    const QStringList prose{"Harbour pilots guide large vessels through narrow channels every day,",
                            "reading tides and weather before each approach to the quay walls.",
                            "Their knowledge passes from senior pilots to apprentices over years",
                            "of shared watches, logbooks and patient conversation on the bridge."};
    for (qsizetype i = 0; i < prose.size(); ++i)
        page.Text(72, 720 - i * 14, 11, prose[i]);
    const QStringList bullets{"Check the tide tables twice", "Confirm the berth with the harbour office",
                              "Brief the crew on the mooring plan", "Record the arrival time"};
    for (qsizetype i = 0; i < bullets.size(); ++i) {
        // The marker takes its y from the same formula as the words in the next line, 640, 626,
        // 612 and 598, so that both stand on one baseline. The cast to QByteArray makes the +
        // operators join byte strings.
        page.Raw(QByteArray("BT /F1 11 Tf 72 ") + QByteArray::number(640 - i * 14) + " Td (\\225) Tj ET\n");
        page.Text(90, 640 - i * 14, 11, bullets[i]);
    }
    const QString path = Save(pdf, "pilots.pdf");

    const QString html = ReadText(Converter()->ConvertToLexoraFile(path, "en"));
    EXPECT_FALSE(html.contains("<table")) << html.toStdString();
    // The bullets themselves are not among the expected words; the check covers the words and
    // their order.
    ExpectWordsOnceInOrder(ArticleText(html), prose.join(' ') + " " + bullets.join(' '));
}

// How the numbered headings of a visitor guide are set: their markers (the n-th one), size and
// weight.
struct NumberedHeadingCase
{
    const char* Name;
    // Builds the marker from a number that counts from 1, in the style of the case.
    QString (*Marker)(int n);
    double Size;
    Font HeadingFont;
};

QString NumberDot(int n)
{
    return QStringLiteral("%1.").arg(n);
}

QString NumberParenthesis(int n)
{
    return QStringLiteral("%1)").arg(n);
}

// Maps 1 to "A." and 4 to "D."; it holds for 1 to 26 only, as beyond that the character is no
// longer a letter.
QString CapitalDot(int n)
{
    return QString(QChar(u'A' + n - 1)) + u'.';
}

// A two-page visitor guide whose sections are numbered headings set apart from the body; one of
// them is followed by a list of dashes, another by a paragraph. Every heading keeps its number as
// the page shows it, and no list shows a number the page does not.
TEST_F(PdfLexoraConversionTest, NumberedHeadingsStayHeadingsWithTheirNumbersAlsoAboveAList)
{
    // The cases vary what sets a heading apart from the 11 pt body: bold and clearly larger, bold
    // and only 2 pt larger, and larger without being bold.
    const NumberedHeadingCase cases[] = {
        {"bold 15 pt, 1.", NumberDot, 15, Font::HelveticaBold},
        {"bold 13 pt, 1)", NumberParenthesis, 13, Font::HelveticaBold},
        {"regular 18 pt, A.", CapitalDot, 18, Font::Helvetica},
    };
    for (const NumberedHeadingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Gives the heading as drawn, such as "3. Opening times" or "C. Opening times". The same
        // lambda draws the page and builds the expected text, so the two cannot drift apart.
        const auto heading = [&](int n, const char* words) { return c.Marker(n) + u' ' + QLatin1String(words); };
        TestPdfWriter pdf;
        TestPdfWriter::Page& first = pdf.AddPage();
        first.Text(72, 720, c.Size, heading(1, "Introduction"), c.HeadingFont);
        first.Text(72, 694, 11, "This guide helps first-time visitors find their way around the harbour museum.");
        first.Text(72, 680, 11, "It lists what to bring and tells when the doors open for the public.");
        first.Text(72, 648, c.Size, heading(2, "What to bring"), c.HeadingFont);
        first.Text(72, 622, 11, "- Comfortable shoes");
        first.Text(72, 608, 11, "- A warm jacket");
        first.Text(72, 594, 11, "- Your museum pass");
        // Numbering continues on the second page with the third heading, so a number started
        // afresh on each page would be noticed.
        TestPdfWriter::Page& second = pdf.AddPage();
        second.Text(72, 720, c.Size, heading(3, "Opening times"), c.HeadingFont);
        second.Text(72, 694, 11, "The museum opens at nine and closes at five on every day except Monday.");
        second.Text(72, 662, c.Size, heading(4, "Getting there"), c.HeadingFont);
        second.Text(72, 636, 11, "- Bus 12 to the quay");
        second.Text(72, 622, 11, "- The harbour ferry");
        const QString html = ReadText(Converter()->ConvertToLexoraFile(Save(pdf, "guide.pdf"), "en"));

        for (const auto& [n, words] : {std::pair{1, "Introduction"}, {2, "What to bring"}, {3, "Opening times"},
                                       {4, "Getting there"}}) {
            // The text is escaped for HTML first, as the file holds it that way, and then for the
            // pattern. Without the second step the bracket in "1)" would make the pattern invalid.
            // The level is left open from h2 to h6.
            const QRegularExpression shown("<h[2-6] id=\"lexora-heading-\\d+\">"
                                           + QRegularExpression::escape(heading(n, words).toHtmlEscaped())
                                           + "</h[2-6]>");
            EXPECT_TRUE(shown.match(html).hasMatch()) << heading(n, words).toStdString() << "\n" << html.toStdString();
        }
        // A numbered heading mistaken for a list item would bring an ordered list; the real lists
        // here have dashes only.
        EXPECT_FALSE(html.contains("<ol")) << html.toStdString();
        EXPECT_TRUE(html.contains("<li>Comfortable shoes</li>")) << html.toStdString();
        EXPECT_TRUE(html.contains("<li>The harbour ferry</li>")) << html.toStdString();
    }
}

// An ordered list shows the numbers its page shows: the kind of numbering, the first number and
// any number that does not follow the one before.
TEST_F(PdfLexoraConversionTest, OrderedListsKeepThePagesNumbers)
{
    struct Case
    {
        QStringList Markers;
        QString ListTag;
        QStringList ItemTags;
    };
    // The start attribute is absent when the list begins at 1. "c)" is the third letter and gives
    // start 3, and "iv." gives 4. An "i." could be the ninth letter, but followed by "ii." it is
    // roman one. After 1 and 2 the marker 5 breaks the sequence, so only that item carries a
    // value.
    const Case cases[] = {
        {{"4.", "5.", "6."}, "<ol aria-label=\"Ordered list with 3 items\" start=\"4\">", {"<li>", "<li>", "<li>"}},
        {{"c)", "d)", "e)"}, "<ol aria-label=\"Ordered list with 3 items\" type=\"a\" start=\"3\">", {"<li>", "<li>", "<li>"}},
        {{"iv.", "v.", "vi."}, "<ol aria-label=\"Ordered list with 3 items\" type=\"i\" start=\"4\">", {"<li>", "<li>", "<li>"}},
        {{"i.", "ii.", "iii."}, "<ol aria-label=\"Ordered list with 3 items\" type=\"i\">", {"<li>", "<li>", "<li>"}},
        {{"A.", "B.", "C."}, "<ol aria-label=\"Ordered list with 3 items\" type=\"A\">", {"<li>", "<li>", "<li>"}},
        {{"1.", "2.", "5."}, "<ol aria-label=\"Ordered list with 3 items\">", {"<li>", "<li>", "<li value=\"5\">"}},
    };
    const QStringList items{"Open the settings", "Choose a reading font", "Save your choice"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Markers.join(u' ').toStdString());
        TestPdfWriter pdf;
        TestPdfWriter::Page& page = pdf.AddPage();
        page.Text(72, 720, 11, "Follow these steps to set the reader up for the first time.");
        for (int i = 0; i < 3; ++i)
            page.Text(72, 696 - 14 * i, 11, c.Markers[i] + u' ' + items[i]);
        const QString htmlPath = Converter()->ConvertToLexoraFile(Save(pdf, "steps.pdf"), "en");
        const QString html = ReadText(htmlPath);
        EXPECT_TRUE(html.contains(c.ListTag)) << html.toStdString();
        // One case also checks the .kvd file, which names the kind of numbering in words and keeps
        // the first number as the value of the first item, while the HTML puts it into the list's
        // start attribute.
        if (c.Markers.front() == "c)") {
            const QString kvd = ReadText(htmlPath.chopped(5) + ".kvd");
            EXPECT_TRUE(kvd.contains("<list kind=\"ordered\" numbering=\"lower-alpha\"")) << kvd.toStdString();
            EXPECT_TRUE(kvd.contains("<item value=\"3\">Open the settings</item>")) << kvd.toStdString();
        }
        // The words must follow the item tag directly, so a marker left in the text, which would
        // show the number twice, fails the check.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(html.contains(c.ItemTags[i] + items[i] + "</li>")) << html.toStdString();
    }
}

// The file's own title is the page's h1; a first heading that says the same (letter case and white
// space aside) is not shown a second time, one that says more is.
TEST_F(PdfLexoraConversionTest, TitleRepeatedByTheFirstHeadingIsShownOnce)
{
    struct Case
    {
        QString Title;
        QString FirstHeading;
        bool Repeated;
    };
    // The second case differs from the title in letter case and has a doubled space, the third
    // adds a word. The last has no title of its own and is compared with the name the file is
    // saved under.
    const Case cases[] = {
        {"Harbour Museum Guide", "Harbour Museum Guide", true},
        {"Harbour Museum Guide", "HARBOUR  MUSEUM guide", true},
        {"Harbour Museum Guide", "Harbour Museum Guide 2025", false},
        {{}, "Ferry Timetable", true}, // the title is then the file's name, "ferry timetable"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FirstHeading.toStdString());
        TestPdfWriter pdf;
        if (!c.Title.isEmpty())
            pdf.SetTitle(c.Title);
        TestPdfWriter::Page& page = pdf.AddPage();
        page.Text(72, 720, 24, c.FirstHeading, Font::HelveticaBold);
        page.Text(72, 680, 11, "Boats leave the quay every hour from early morning until late evening,");
        page.Text(72, 666, 11, "and the last crossing waits for the train from the city on weekdays.");
        page.Text(72, 630, 16, "Tickets", Font::HelveticaBold);
        page.Text(72, 604, 11, "Tickets are sold on board and at the kiosk beside the harbour office,");
        page.Text(72, 590, 11, "where the staff also keep the timetables of the island buses.");
        const QString html = ReadText(Converter()->ConvertToLexoraFile(Save(pdf, "ferry timetable.pdf"), "en"));
        EXPECT_EQ(html.count("<h1 "), 1) << html.toStdString();
        // Looks for the first heading below h1 only, since the title itself may read the same.
        const QRegularExpression again("<h[2-6] [^>]*>" + QRegularExpression::escape(c.FirstHeading) + "</h[2-6]>");
        EXPECT_EQ(again.match(html).hasMatch(), !c.Repeated) << html.toStdString();
        // When the first heading is dropped, only "Tickets" is left to carry the id with number 1,
        // so the dropped one must not use up a number. Either level is accepted.
        EXPECT_TRUE(html.contains("<h2 id=\"lexora-heading-1\">") || html.contains("<h3 id=\"lexora-heading-1\">"))
            << html.toStdString();
        EXPECT_TRUE(html.contains(">Tickets</h")) << html.toStdString();
    }
}

TEST_F(PdfLexoraConversionTest, UnreadablePageIsLeftEmptyAndNotedWhileTheOthersConvert)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& first = pdf.AddPage();
    // Arrays nested deeper than the interpreter goes: the page breaks off before any text.
    first.Raw(QByteArray(300, '['));
    first.Text(72, 700, 12, "Lost in the noise");
    pdf.AddPage().Text(72, 700, 12, "Harbour pilots meet every morning.");
    const QString path = Save(pdf, "damaged.pdf");

    auto sink = std::make_shared<RecordingSink>(true);
    const QString htmlPath = Converter(sink)->ConvertToLexoraFile(path, "en");

    const QString html = ReadText(htmlPath);
    EXPECT_TRUE(html.contains("Harbour pilots meet every morning.")) << html.toStdString();
    EXPECT_FALSE(html.contains("Lost in the noise"));
    const QString log = LogText();
    // The failed page keeps its place in the summary with all counts at zero and the reason at the
    // end of its line; the next page is counted as usual. The report has to carry the note too,
    // hence the enabled sink.
    EXPECT_TRUE(log.contains(QRegularExpression("  Page 1: Lines=0 Images=0 RenderableImages=0 Tables=0 "
                                                "Unreadable=[^\r\n]*stack overflow[^\r\n]*\r\n")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QRegularExpression("  Page 2: Lines=1 Images=0 RenderableImages=0 Tables=0\r\n")));
    ASSERT_EQ(sink->Reports.size(), 1);
    EXPECT_TRUE(sink->Reports.front().contains("  Unreadable: "));
}

TEST_F(PdfLexoraConversionTest, AnImageThatCannotBeReadBecomesAPlaceholderAndItsPageKeepsItsText)
{
    TestPdfWriter pdf;
    // The image claims 100000 by 100000 pixels but holds three bytes of data, so it cannot be
    // decoded.
    pdf.AddPage()
        .Text(72, 700, 12, "Kept beside the image")
        .Image(72, 300, 200, 200, 100000, 100000, QByteArray(3, char(0x40)));
    pdf.AddPage().Text(72, 700, 12, "Harbour pilots meet every morning.");
    const QString html = ReadText(Converter()->ConvertToLexoraFile(Save(pdf, "wide-image.pdf"), "en"));

    EXPECT_TRUE(html.contains("Kept beside the image")) << html.toStdString();
    EXPECT_TRUE(html.contains("Harbour pilots meet every morning."));
    const QString log = LogText();
    // The image still counts as one of the page's images but not as a renderable one, and the text
    // line beside it survives.
    EXPECT_TRUE(log.contains("  Page 1: Lines=1 Images=1 RenderableImages=0 Tables=0\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("  Page 2: Lines=1 Images=0 RenderableImages=0 Tables=0\r\n"));
}

// Follows a failed conversion to the log as its caller would see it: the error comes out of the
// coroutine, the caller records it, and neither output files nor a page summary exist.
TEST_F(PdfLexoraConversionTest, CorruptPdfFailsAndLeavesNoOutput)
{
    QFile corrupt(m_dir.filePath("broken.pdf"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(TestPdfWriter::CorruptFile());
    corrupt.close();

    PdfLexoraConversionService service(Converter());
    // Stays empty if nothing is thrown, so the check after the block also catches a conversion
    // that wrongly succeeds. An exception of another type leaves the test and fails it.
    QString error;
    try {
        Await(service.ConvertAsync({corrupt.fileName(), QStringLiteral("en")}));
    } catch (const PdfParserError& e) {
        error = e.Message();
        // What the window does with a failed conversion.
        PdfLexoraConversionLog(LocalFolder()).AppendFailure("conversion", corrupt.fileName(), error);
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(OutputFiles().isEmpty());
    const QString log = LogText();
    // Anchored at the start of the log, so the failure entry must be the first thing in it: the
    // converter itself wrote nothing before failing. The mark is optional because decoding may
    // already have removed it.
    EXPECT_TRUE(log.contains(QRegularExpression(
        "^\uFEFF?\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{7}Z Stage=conversion\r\nSource=.*broken.pdf\r\n")))
        << log.toStdString();
    EXPECT_FALSE(log.contains("Pages="));
}

TEST_F(PdfLexoraConversionTest, FailuresSayWhatIsWrongWithTheFile)
{
    TestPdfWriter locked;
    locked.AddPage().Text(72, 700, 12, "secret");
    locked.SetPasswordProtected(true);
    TestPdfWriter noPageReadable;
    noPageReadable.AddPage().Raw(QByteArray(300, '[')).Text(72, 700, 12, "never read");
    QByteArray garbage(4096, '\0');
    // A fixed formula instead of random numbers gives the same bytes on every run; i = 0 gives 13
    // and i = 1 gives 7932 % 251 = 151.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);

    struct Case
    {
        const char* name;
        std::optional<QByteArray> bytes; // none: the file is missing
        PdfLexoraConversionErrorKind kind;
    };
    // An empty byte array still writes a file of zero bytes, which is damaged, whereas nullopt
    // writes none, which is unreadable. The two must not be confused when a case is added.
    const Case cases[] = {
        {"protected", locked.Bytes(), PdfLexoraConversionErrorKind::Protected},
        {"garbage", garbage, PdfLexoraConversionErrorKind::Damaged},
        {"corrupt", TestPdfWriter::CorruptFile(), PdfLexoraConversionErrorKind::Damaged},
        {"empty", QByteArray(), PdfLexoraConversionErrorKind::Damaged},
        // Content that breaks off before any text: the page and the file are damaged.
        {"no-page-readable", noPageReadable.Bytes(), PdfLexoraConversionErrorKind::Damaged},
        {"missing", std::nullopt, PdfLexoraConversionErrorKind::Unreadable},
    };
    // One converter serves all cases, so a failure must not leave it in a state that spoils the
    // next conversion.
    const auto converter = Converter();
    for (const Case& c : cases) {
        const QString path = m_dir.filePath(QString::fromLatin1(c.name) + ".pdf");
        if (c.bytes) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.bytes);
        }
        try {
            converter->ConvertToLexoraFile(path, "en");
            // Reached only when no exception came; ADD_FAILURE records this and lets the other
            // cases run.
            ADD_FAILURE() << c.name << " converted";
        } catch (const std::exception& error) {
            EXPECT_EQ(PdfLexoraConversionErrorClassifier::Classify(error), c.kind) << c.name << ": " << error.what();
        }
    }
    EXPECT_TRUE(OutputFiles().isEmpty());
}

TEST_F(PdfLexoraConversionTest, InputErrorsComeBeforeAnyFileIsTouched)
{
    const auto converter = Converter();
    try {
        // A path of blanks is refused as empty, before any look at the file system.
        converter->ConvertToLexoraFile("   ", "en");
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "PDF path is empty. (Parameter 'pdfFilePathString')");
    }
    try {
        converter->ConvertToLexoraFile(m_dir.filePath("missing.pdf"), "en");
        FAIL();
    } catch (const PdfLexoraFileNotFoundError& error) {
        EXPECT_STREQ(error.what(), "PDF file not found.");
        EXPECT_EQ(error.Path(), m_dir.filePath("missing.pdf"));
    }
    // The folders do not exist until something is written, so their absence shows that both checks
    // come before any output or log entry.
    EXPECT_FALSE(QDir(DataFolder()).exists());
    EXPECT_FALSE(QDir(LocalFolder()).exists());
}

// Converts the same file directly with a disabled sink and then through the service with an
// enabled one. Reading the sink from this thread is fine once Await has returned, as the
// conversion is over by then.
TEST_F(PdfLexoraConversionTest, ReportOnlyForAnEnabledSinkOnTheWorkerThread)
{
    const QString path = SmallPdf();
    auto disabled = std::make_shared<RecordingSink>(false);
    Converter(disabled)->ConvertToLexoraFile(path, "en");
    EXPECT_TRUE(disabled->Reports.isEmpty());

    auto enabled = std::make_shared<RecordingSink>(true);
    PdfLexoraConversionService service(Converter(enabled));
    const QString htmlPath = Await(service.ConvertAsync({path, "en"})).HtmlFilePath;
    ASSERT_EQ(enabled->Reports.size(), 1);
    // The sink recorded the thread it was called on; a different one here shows that the service
    // does not convert on the caller's thread.
    EXPECT_NE(enabled->WriterThread, QThread::currentThread());
    const QString report = enabled->Reports.front();
    EXPECT_TRUE(report.startsWith("PDF conversion debug report\r\n"));
    EXPECT_TRUE(report.contains("Output HTML: " + htmlPath + "\r\n"));
    EXPECT_TRUE(report.contains("text=\"A single sentence of body text on one page.\""));
    EXPECT_TRUE(report.contains("  Layout order\r\n    [0] kind=Text source=0 x=72.."));
    QString xml = ReadText(htmlPath.chopped(5) + ".kvd");
    // The report embeds the XML without a byte order mark, so a mark that survived decoding is
    // removed before the comparison.
    if (xml.startsWith(QChar(0xFEFF)))
        xml.remove(0, 1);
    EXPECT_TRUE(report.contains("KVD XML\r\n=======\r\n" + xml));
}

TEST_F(PdfLexoraConversionTest, FailingSinkFailsTheConversionWithoutLeavingOutput)
{
    // The sink has to be enabled as well as failing, or Write would not be called. The error must
    // pass through the service with its type kept, and files written before the report must be
    // gone afterwards.
    PdfLexoraConversionService service(Converter(std::make_shared<RecordingSink>(true, true)));
    EXPECT_THROW(Await(service.ConvertAsync({SmallPdf(), "en"})), std::runtime_error);
    EXPECT_TRUE(OutputFiles().isEmpty());
}

TEST_F(PdfLexoraConversionTest, UnwritableLogStillReturnsTheHtmlPath)
{
    // An empty file under the name of the local folder keeps that folder from being created, so
    // the log has nowhere to go. The conversion must treat this as harmless and still deliver its
    // file.
    QFile blocker(LocalFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString htmlPath = Converter()->ConvertToLexoraFile(SmallPdf(), "en");
    EXPECT_TRUE(QFile::exists(htmlPath));
}

// A stop requested before a long document starts ends the conversion with the cancellation
// error before anything is written or logged (the extractor's tests stop it mid-way).
TEST_F(PdfLexoraConversionTest, AStopRequestedBeforehandConvertsNothing)
{
    TestPdfWriter pdf;
    for (int number = 1; number <= 300; ++number)
        pdf.AddPage().Text(72, 700, 11, QStringLiteral("Page %1 of a long generated report.").arg(number));
    const QString path = Save(pdf, "long.pdf");
    std::stop_source stop;
    // Requested before the token is handed over, so the outcome does not depend on timing.
    stop.request_stop();
    EXPECT_THROW(Converter()->ConvertToLexoraFile(path, "en", stop.get_token()), PdfLexoraConversionCancelledError);
    EXPECT_TRUE(OutputFiles().isEmpty()) << OutputFiles().join(' ').toStdString();
    // Holds both when the log lacks an entry and when there is no log file, which ReadText gives
    // as an empty string.
    EXPECT_FALSE(LogText().contains("Source=")) << LogText().toStdString();
}

} // namespace
} // namespace qzo
