#include "pdf/convert/PdfLexoraPageKvdMapper.h"
#include "pdf/convert/PdfToKvdConverter.h"
#include "pdf/extraction/PdfLexoraConversionCancelledError.h"
#include "pdf/extraction/PdfLexoraDocumentExtractor.h"
#include "pdf/kvd/KvdXmlSerializer.h"
#include "pdf/parser/PdfParserError.h"
#include "pdf/parser/PdfParserPageSnapshot.h"
#include "pdf/parser/PdfThreadCpuClock.h"
#include "support/HostilePdfFiles.h"
#include "support/ReportTablePages.h"
#include "support/TestPdfWriter.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>

#include "support/PdfRecordBuilders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::Texts;

using test::TestPdfWriter;

class PdfLexoraDocumentExtractorTest : public ::testing::Test
{
protected:
    QString Save(const TestPdfWriter& pdf, const QString& name = QStringLiteral("report.pdf"))
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(pdf.Save(path));
        return path;
    }

    QTemporaryDir m_dir;
    PdfLexoraDocumentExtractor m_extractor;
};

TEST_F(PdfLexoraDocumentExtractorTest, MultiPageDocumentLosesRunningHeadsFeetAndPageNumbers)
{
    TestPdfWriter pdf;
    for (int i = 1; i <= 3; ++i) {
        pdf.AddPage()
            .Text(72, 760, 9, QStringLiteral("Quarterly Review"))
            .Text(72, 700, 18, QStringLiteral("Chapter %1").arg(i), TestPdfWriter::Font::HelveticaBold)
            .Text(72, 670, 11, QStringLiteral("First line of page %1.").arg(i))
            .Text(72, 655, 11, QStringLiteral("Second line of page %1.").arg(i))
            .Line(72, 640, 540, 640)
            .Text(300, 40, 9, QStringLiteral("Page %1 of 3").arg(i));
    }
    const PdfLexoraDocument document = m_extractor.Extract(Save(pdf), QStringLiteral(" NL-be "));
    EXPECT_EQ(document.Title, QStringLiteral("report"));
    EXPECT_EQ(document.Language, QStringLiteral("nl-be"));
    ASSERT_EQ(document.Pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const PdfLexoraPageContent& page = document.Pages[size_t(i)];
        EXPECT_EQ(page.PageNumber, i + 1);
        EXPECT_DOUBLE_EQ(page.Width, 612);
        EXPECT_DOUBLE_EQ(page.Height, 792);
        EXPECT_EQ(Texts(page.Lines), QStringList({QStringLiteral("Chapter %1").arg(i + 1),
                                                  QStringLiteral("First line of page %1.").arg(i + 1),
                                                  QStringLiteral("Second line of page %1.").arg(i + 1)}));
        EXPECT_TRUE(page.Lines[0]->IsBold());
        EXPECT_NEAR(page.Lines[0]->FontSize(), 18, 0.01);
        EXPECT_NEAR(page.Lines[1]->Left(), 72, 0.01);
        EXPECT_TRUE(page.Tables.empty());
    }
}

// Forty pages each drawing one shared form that fans out 2^30 times: once the document's budget
// for drawing runs is spent (a small one here, counted in the threads' own processor time), the
// further pages are read for their text alone, and every page keeps the lines before and after
// the form.
TEST_F(PdfLexoraDocumentExtractorTest, SharedFanOutOnEveryPageKeepsEveryPagesTextPastTheDocumentBudget)
{
    using test::HostilePdfFiles;
    QFile file(m_dir.filePath(QStringLiteral("fan-out.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(HostilePdfFiles::SharedFormFanOut(40, 30));
    file.close();
    const PdfLexoraDocumentExtractor extractor(std::make_shared<PdfLexoraTextExtractor>(),
                                               std::make_shared<PdfLexoraImageExtractor>(),
                                               std::make_shared<PdfLexoraTableDetector>(), {}, nullptr, 0,
                                               std::make_shared<PdfThreadCpuClock>(), std::chrono::milliseconds(300));
    const PdfLexoraDocument document = extractor.Extract(file.fileName(), QStringLiteral("en"));
    ASSERT_EQ(document.Pages.size(), 40u);
    for (const PdfLexoraPageContent& page : document.Pages) {
        QStringList texts;
        for (const PdfLexoraTextLinePtr& line : page.Lines)
            texts << line->Text();
        const QString text = texts.join(u' ');
        EXPECT_TRUE(text.contains(HostilePdfFiles::PageLine(page.PageNumber, false))) << text.toStdString();
        EXPECT_TRUE(text.contains(HostilePdfFiles::PageLine(page.PageNumber, true))) << text.toStdString();
    }
}

TEST_F(PdfLexoraDocumentExtractorTest, LinesAcrossAGutterAreSplitIntoTheirColumns)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    for (int i = 0; i < 12; ++i) {
        const double y = 700 - 14.0 * i;
        page.Text(72, y, 10, QStringLiteral("left column sentence number %1 reads on").arg(i));
        page.Text(320, y, 10, QStringLiteral("right column line %1 continues here").arg(i));
    }
    const PdfLexoraDocument document = m_extractor.Extract(Save(pdf), QStringLiteral("en"));
    ASSERT_EQ(document.Pages.size(), 1u);
    const QStringList texts = Texts(document.Pages[0].Lines);
    EXPECT_TRUE(texts.contains(QStringLiteral("left column sentence number 0 reads on"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("right column line 11 continues here")));
    EXPECT_EQ(texts.size(), 24);
}

TEST_F(PdfLexoraDocumentExtractorTest, OnePageKeepsItsPageNumberAndImagesAreNumbered)
{
    const QByteArray pixel = QByteArray::fromHex("336699");
    TestPdfWriter pdf;
    pdf.AddPage()
        .Text(72, 700, 12, QStringLiteral("Only page"))
        .Image(72, 300, 100, 100, 1, 1, pixel)
        .Image(300, 300, 50, 50, 1, 1, QByteArray::fromHex("00000000"), TestPdfWriter::ColorSpace::Cmyk)
        .Text(300, 40, 9, QStringLiteral("1"));
    const PdfLexoraDocument document = m_extractor.Extract(Save(pdf), QString());
    EXPECT_EQ(document.Language, QStringLiteral("en"));
    ASSERT_EQ(document.Pages.size(), 1u);
    const PdfLexoraPageContent& page = document.Pages[0];
    EXPECT_EQ(Texts(page.Lines), QStringList({"Only page", "1"}));
    ASSERT_EQ(page.Images.size(), 2u);
    EXPECT_EQ(page.Images[0].Number, 1);
    EXPECT_EQ(page.Images[1].Number, 2);
    EXPECT_EQ(page.Images[0].MimeType, QStringLiteral("image/png"));
    EXPECT_TRUE(page.Images[0].HasPosition);
    EXPECT_NEAR(page.Images[0].Width(), 100, 0.01);
}

TEST_F(PdfLexoraDocumentExtractorTest, PagesWithoutTextOrWithoutPagesAtAll)
{
    TestPdfWriter blank;
    blank.AddPage().Rect(100, 100, 50, 50, true, false);
    const PdfLexoraDocument one = m_extractor.Extract(Save(blank), QStringLiteral("de"));
    ASSERT_EQ(one.Pages.size(), 1u);
    EXPECT_EQ(Texts(one.Pages[0].Lines).join(QString()), QString());

    TestPdfWriter empty;
    const PdfLexoraDocumentExtractor german([](const QString& language) {
        return language == QStringLiteral("de")
                   ? PdfAccessibleStrings::TranslationTable{{PdfAccessibleStrings::PageLabelKey, QStringLiteral("Seite {0}")}}
                   : PdfAccessibleStrings::TranslationTable{};
    });
    // A file without any page is damaged: an empty document would pass for a converted one.
    try {
        german.Extract(Save(empty, QStringLiteral("nothing.pdf")), QStringLiteral("DE"));
        ADD_FAILURE() << "a file without pages was extracted";
    } catch (const PdfParserError& error) {
        EXPECT_EQ(error.Kind(), PdfParserErrorKind::Damaged);
    }
    const PdfLexoraDocument translated = german.Extract(Save(blank, QStringLiteral("blank.pdf")), QStringLiteral("DE"));
    EXPECT_EQ(translated.Title, QStringLiteral("blank"));
    EXPECT_EQ(translated.Language, QStringLiteral("de"));
    EXPECT_EQ(translated.Strings.PageLabel(3), QStringLiteral("Seite 3"));
    EXPECT_EQ(one.Strings.PageLabel(3), QStringLiteral("Page 3"));
}

TEST_F(PdfLexoraDocumentExtractorTest, UnreadableFileEndsExtractionWithParserError)
{
    const QString path = m_dir.filePath(QStringLiteral("broken.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TestPdfWriter::CorruptFile());
    file.close();
    EXPECT_THROW(m_extractor.Extract(path, QStringLiteral("en")), PdfParserError);
}

// Hostile files: one page that cannot be read (an image declared 100000 x 100000 makes its text
// unreadable) and a page count above the pages the file holds never lose the readable pages.
TEST_F(PdfLexoraDocumentExtractorTest, UnreadablePagesAndFalsePageCountsKeepTheReadablePages)
{
    const auto threePages = [](bool hugeImage) {
        TestPdfWriter pdf;
        TestPdfWriter::Page& first = pdf.AddPage();
        first.Text(72, 700, 12, QStringLiteral("First page text"));
        if (hugeImage) // an inline image MuPDF refuses outright stops the page's text
            first.Raw("BI /W 100000 /H 100000 /CS /RGB /BPC 8 ID \x40\x40\x40 EI\n");
        pdf.AddPage().Text(72, 700, 12, QStringLiteral("Second page text"));
        pdf.AddPage().Text(72, 700, 12, QStringLiteral("Third page text"));
        return pdf.Bytes();
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList texts; // per page, the page's text; "-" for an unreadable page
    };
    QByteArray moreThanHeld = threePages(false);
    moreThanHeld.replace("/Count 3 >>", "/Count 9 >>");
    QByteArray hugeCount = threePages(false);
    hugeCount.replace("/Count 3 >>", "/Count 2147483647 >>");
    QByteArray negativeCount = threePages(false);
    negativeCount.replace("/Count 3 >>", "/Count -5>>");
    const Case cases[] = {
        // The inline image costs only itself: the page keeps its text.
        {"huge image on page 1", threePages(true), {"First page text", "Second page text", "Third page text"}},
        // A negative count is taken from the tree: its pages are there.
        {"negative count", negativeCount, {"First page text", "Second page text", "Third page text"}},
        {"count above the pages", moreThanHeld, {"First page text", "Second page text", "Third page text"}},
        {"count of 2^31 - 1", hugeCount, {"First page text", "Second page text", "Third page text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(QStringLiteral("hostile.pdf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const PdfLexoraDocument document = m_extractor.Extract(path, QStringLiteral("en"));
        QStringList texts;
        for (const PdfLexoraPageContent& page : document.Pages)
            texts << (page.ReadError.isEmpty() ? Texts(page.Lines).join(u' ') : QStringLiteral("-"));
        EXPECT_EQ(texts.join(u'|').toStdString(), c.texts.join(u'|').toStdString());
    }
}

TEST(PdfLexoraDocumentExtractorStaticTest, MissingCollaboratorsAreNamed)
{
    auto text = std::make_shared<PdfLexoraTextExtractor>();
    auto images = std::make_shared<PdfLexoraImageExtractor>();
    auto tables = std::make_shared<PdfLexoraTableDetector>();
    const auto messageOf = [](auto&& make) {
        try {
            make();
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(messageOf([&] { PdfLexoraDocumentExtractor(nullptr, nullptr, nullptr); }), "textExtractorInstance");
    EXPECT_EQ(messageOf([&] { PdfLexoraDocumentExtractor(text, nullptr, tables); }), "imageExtractorInstance");
    EXPECT_EQ(messageOf([&] { PdfLexoraDocumentExtractor(text, images, nullptr); }), "tableDetectorInstance");
}

TEST(PdfLexoraDocumentExtractorStaticTest, TitlesAndLanguageCodes)
{
    const std::pair<const char*, const char*> titles[] = {
        {"/tmp/Annual report.pdf", "Annual report"},
        {"/tmp/archive.tar.pdf", "archive.tar"},
        {"/tmp/.pdf", "PDF document"},
        {"/tmp/   .pdf", "PDF document"},
        {"", "PDF document"},
    };
    for (const auto& [path, title] : titles) {
        EXPECT_EQ(PdfLexoraDocumentExtractor::GetTitle(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
    }
    // A document's name stands where its download's file name would; the file's own title still
    // comes first.
    const struct
    {
        const char* InfoTitle;
        const char* DocumentName;
        const char* Title;
    } named[] = {
        {"", "Jahres\xC3\xBC" "bersicht 2025.pdf", "Jahres\xC3\xBC" "bersicht 2025"},
        {"", "Rates 2.5 update", "Rates 2.5 update"},
        {"", "NOTICE.PDF", "NOTICE"},
        {"", ".pdf", "PDF document"},
        {"", "   ", "doc-c53355a4e10b32b1"},
        {"Harbour Report", "Dues.pdf", "Harbour Report"},
    };
    for (const auto& c : named) {
        EXPECT_EQ(PdfLexoraDocumentExtractor::GetTitle(QStringLiteral("/data/DownloadedPdfs/doc-c53355a4e10b32b1.pdf"),
                                                       QString::fromUtf8(c.InfoTitle), QString::fromUtf8(c.DocumentName)),
                  QString::fromUtf8(c.Title))
            << c.DocumentName;
    }
    const std::pair<QString, const char*> codes[] = {
        {QString(), "en"},         {QStringLiteral("  DE "), "de"},   {QStringLiteral("zh-Hant"), "zh-hant"},
        {QStringLiteral("12"), "en"}, {QStringLiteral("fr_CA"), "frca"}, {QStringLiteral(" EN_us "), "enus"},
        {QStringLiteral("nl-BE"), "nl-be"},
    };
    for (const auto& [code, expected] : codes) {
        EXPECT_EQ(PdfLexoraDocumentExtractor::NormalizeLanguageCode(code), QString::fromUtf8(expected)) << code.toStdString();
    }
}

// Page 2's paths cannot be read; a page saying "detector trips" fails its detection, one saying
// "detector aborts" fails it with an error that is no std::exception.
class FailingTableDetector final : public PdfLexoraTableDetector
{
public:
    using PdfLexoraTableDetector::DetectTables;

    std::vector<PdfLexoraTableRuling> ReadRulings(const IPdfParserPage& page) const override
    {
        if (page.Number() == 2)
            throw std::runtime_error("paths unreadable");
        return PdfLexoraTableDetector::ReadRulings(page);
    }
    PdfLexoraTableList DetectTables(const std::vector<PdfLexoraTableRuling>& rulings,
                                    const PdfLexoraTextLineList& lines) const override
    {
        const QString text = Texts(lines).join(u' ');
        if (text.contains(QStringLiteral("detector trips")))
            throw std::runtime_error("detector tripped");
        if (text.contains(QStringLiteral("detector aborts")))
            throw 42;
        return PdfLexoraTableDetector::DetectTables(rulings, lines);
    }
};

// Hands the pages on until page `failAt`, whose hand-over fails.
class RecordingSink final : public IPdfLexoraPageSink
{
public:
    explicit RecordingSink(int failAt = 0) : m_failAt(failAt) {}

    void BeginDocument(const PdfLexoraDocument&) override {}
    void AddPage(PdfLexoraPageContent page) override
    {
        if (page.PageNumber == m_failAt)
            throw std::runtime_error("disk full");
        Pages.push_back(page.PageNumber);
    }

    std::vector<int> Pages;

private:
    int m_failAt;
};

// The warnings of the extraction and of its text reading, in the order they are logged.
class ExtractionWarnings
{
public:
    ExtractionWarnings() { m_previous = qInstallMessageHandler(&Record); }
    ~ExtractionWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_recorded.clear();
    }
    QStringList Taken() { return std::exchange(s_recorded, {}); }

private:
    static void Record(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        const QLatin1String category(context.category);
        if (category == QLatin1String("qzo.pdf.extraction") || category == QLatin1String("qzo.pdf.text"))
            s_recorded << message;
    }
    static inline QStringList s_recorded;
    QtMessageHandler m_previous = nullptr;
};

// Ruled tables on pages 2, 3, 5 and 8, prose with a running head on every page, two columns of
// text on page 6.
TestPdfWriter TwelvePages()
{
    TestPdfWriter pdf;
    for (int number = 1; number <= 12; ++number) {
        TestPdfWriter::Page& page = pdf.AddPage();
        page.Text(72, 760, 9, QStringLiteral("Field Survey Report"));
        page.Text(72, 720, 11, QStringLiteral("Page %1 opens with a sentence of prose.").arg(number));
        if (number == 5)
            page.Text(72, 705, 11, QStringLiteral("The detector trips here."));
        if (number == 2 || number == 3 || number == 5 || number == 8) {
            const double lefts[] = {72, 222, 322, 422};
            const double rows[] = {680, 660, 640, 620, 600, 580};
            for (double y : rows)
                page.Line(lefts[0], y, lefts[3], y);
            for (double x : lefts)
                page.Line(x, rows[5], x, rows[0]);
            const char* cells[][3] = {{"Region", "Spring", "Autumn"}, {"North", "120", "135"}, {"South", "98", "101"},
                                      {"East", "143", "150"}, {"West", "87", "92"}};
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 3; ++c)
                    page.Text(lefts[c] + 6, 666 - 20.0 * r, 10, QString::fromLatin1(cells[r][c]));
        }
        if (number == 6) {
            for (int i = 0; i < 12; ++i) {
                page.Text(72, 560 - 14.0 * i, 10, QStringLiteral("left column sentence number %1 reads on").arg(i));
                page.Text(320, 560 - 14.0 * i, 10, QStringLiteral("right column line %1 continues here").arg(i));
            }
        }
        page.Text(300, 40, 9, QStringLiteral("%1").arg(number));
    }
    return pdf;
}

PdfLexoraDocumentExtractor WithWorkers(int workerCount, std::shared_ptr<PdfLexoraTableDetector> detector =
                                                            std::make_shared<FailingTableDetector>())
{
    return PdfLexoraDocumentExtractor(std::make_shared<PdfLexoraTextExtractor>(),
                                      std::make_shared<PdfLexoraImageExtractor>(), std::move(detector), {}, nullptr,
                                      workerCount);
}

std::string Kvd(const PdfLexoraDocument& document)
{
    const PdfToKvdConverter converter(std::make_shared<PdfLexoraPageKvdMapper>());
    return KvdXmlSerializer().Serialize(converter.Convert(document)).toStdString();
}

TEST_F(PdfLexoraDocumentExtractorTest, SeveralWorkersGiveTheDocumentAndWarningsOfOne)
{
    const QString path = Save(TwelvePages());
    ExtractionWarnings warnings;
    const PdfLexoraDocument one = WithWorkers(1).Extract(path, QStringLiteral("en"));
    const QStringList oneWarnings = warnings.Taken();

    // Reading the rulings or detecting fails: the page keeps its text and loses its tables.
    EXPECT_EQ(oneWarnings, QStringList({QStringLiteral("Page 2: tables not detected: paths unreadable"),
                                        QStringLiteral("Page 5: tables not detected: detector tripped")}));
    ASSERT_EQ(one.Pages.size(), 12u);
    std::vector<std::size_t> tables;
    for (const PdfLexoraPageContent& page : one.Pages)
        tables.push_back(page.Tables.size());
    EXPECT_EQ(tables, (std::vector<std::size_t>{0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(Texts(one.Pages[1].Lines).join(u' ').contains(QStringLiteral("North")));
    EXPECT_TRUE(Texts(one.Pages[4].Lines).join(u' ').contains(QStringLiteral("North")));

    for (int workers : {2, 4}) {
        SCOPED_TRACE(workers);
        const PdfLexoraDocumentExtractor extractor = WithWorkers(workers);
        EXPECT_EQ(extractor.WorkerCount(), workers);
        const PdfLexoraDocument several = extractor.Extract(path, QStringLiteral("en"));
        EXPECT_EQ(warnings.Taken(), oneWarnings);
        EXPECT_EQ(Kvd(several), Kvd(one));
    }
}

// Cannot read rulings from the copy of a page's text made for the workers, only from the
// parser's page.
class CopyRulingsUnreadable final : public PdfLexoraTableDetector
{
public:
    std::vector<PdfLexoraTableRuling> ReadRulings(const IPdfParserPage& page) const override
    {
        if (dynamic_cast<const PdfParserPageSnapshot*>(&page)) {
            ++CopiesRefused;
            throw std::runtime_error("copy unreadable");
        }
        return PdfLexoraTableDetector::ReadRulings(page);
    }

    mutable std::atomic<int> CopiesRefused = 0;
};

// Rulings the first pass cannot read from a page's copy are read from the parser's page in the
// second: the tables are found as usual and nothing is logged.
TEST_F(PdfLexoraDocumentExtractorTest, RulingsUnreadableFromTheCopyAreReadFromTheParser)
{
    const QString path = Save(TwelvePages());
    ExtractionWarnings warnings;
    const std::string expected = Kvd(m_extractor.Extract(path, QStringLiteral("en")));
    ASSERT_EQ(warnings.Taken(), QStringList());
    for (int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        const auto detector = std::make_shared<CopyRulingsUnreadable>();
        const PdfLexoraDocument document = WithWorkers(workers, detector).Extract(path, QStringLiteral("en"));
        EXPECT_EQ(detector->CopiesRefused, 12);
        EXPECT_EQ(warnings.Taken(), QStringList());
        std::vector<std::size_t> tables;
        for (const PdfLexoraPageContent& page : document.Pages)
            tables.push_back(page.Tables.size());
        EXPECT_EQ(tables, (std::vector<std::size_t>{0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0}));
        EXPECT_EQ(Kvd(document), expected);
    }
}

// Maps each page into the document model as the conversion does: with `early` in MapPage on the
// workers, else when the page is added. Mapping page `failAt` fails.
class MappingSink final : public IPdfLexoraPageSink
{
public:
    MappingSink(bool early, int failAt = 0) : m_early(early), m_failAt(failAt) {}

    void BeginDocument(const PdfLexoraDocument& document) override { m_strings = document.Strings; }
    void AddPage(PdfLexoraPageContent page) override { Pages << KvdXmlSerializer().SerializePage(Map(page)); }
    std::optional<KvdPage> MapPage(const PdfLexoraPageContent& page) const override
    {
        return m_early ? std::optional<KvdPage>(Map(page)) : std::nullopt;
    }
    void AddMappedPage(PdfLexoraPageContent, KvdPage mapped) override
    {
        Pages << QStringLiteral("mapped early ") + KvdXmlSerializer().SerializePage(mapped);
    }

    QStringList Pages;

private:
    KvdPage Map(const PdfLexoraPageContent& page) const
    {
        if (page.PageNumber == m_failAt)
            throw std::runtime_error("unmappable");
        return m_converter.MapPage(page, m_strings);
    }

    const PdfToKvdConverter m_converter{std::make_shared<PdfLexoraPageKvdMapper>()};
    PdfAccessibleStrings m_strings = PdfAccessibleStrings::ForTranslations({});
    bool m_early;
    int m_failAt;
};

// A sink that maps its pages on the workers gets them mapped as it would map them itself, in page
// order; a page that cannot be mapped ends the extraction after the pages before it.
TEST_F(PdfLexoraDocumentExtractorTest, PagesMappedOnTheWorkersAreMappedAsWhenAdded)
{
    const QString path = Save(TwelvePages());
    MappingSink late(false);
    WithWorkers(1).Extract(path, QStringLiteral("en"), late);
    ASSERT_EQ(late.Pages.size(), 12);
    for (int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        MappingSink early(true);
        WithWorkers(workers).Extract(path, QStringLiteral("en"), early);
        EXPECT_EQ(early.Pages.filter(QStringLiteral("mapped early ")).size(), 12);
        EXPECT_EQ(early.Pages.replaceInStrings(QStringLiteral("mapped early "), QString()), late.Pages);

        MappingSink failing(true, 5);
        EXPECT_THROW(WithWorkers(workers).Extract(path, QStringLiteral("en"), failing), std::runtime_error);
        EXPECT_EQ(failing.Pages.size(), 4);
    }
}

// Records the pages whose rulings it reads and finds no tables.
class RulingReadRecorder final : public PdfLexoraTableDetector
{
public:
    std::vector<PdfLexoraTableRuling> ReadRulings(const IPdfParserPage& page) const override
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_pagesRead.push_back(page.Number());
        return {};
    }
    PdfLexoraTableList DetectTables(const std::vector<PdfLexoraTableRuling>&, const PdfLexoraTextLineList&) const override
    {
        return {};
    }

    std::vector<int> PagesRead() const
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        std::vector<int> pages = m_pagesRead;
        std::sort(pages.begin(), pages.end());
        return pages;
    }

private:
    mutable std::mutex m_lock;
    mutable std::vector<int> m_pagesRead;
};

// Whether a page has too much text to look for tables is decided on its lines without running
// heads and page numbers: page 1 has too many lines only with them, page 2 without them too.
TEST_F(PdfLexoraDocumentExtractorTest, TooMuchTextIsJudgedWithoutRunningHeads)
{
    TestPdfWriter pdf;
    for (int number = 1; number <= 3; ++number) {
        TestPdfWriter::Page& page = pdf.AddPage(612, 9000);
        page.Text(72, 8970, 9, QStringLiteral("Field Survey Report"));
        page.Text(300, 20, 9, QStringLiteral("%1").arg(number));
        // 1,999 lines on page 1 and 2,001 on page 2 besides the running head and the page number,
        // none of them recurring.
        const int lines = number == 1 ? 1999 : number == 2 ? 2001 : 1;
        for (int row = 0; row < lines; ++row)
            page.Text(72, 8900 - 4.0 * row, 2, QStringLiteral("page%1 line%2").arg(number).arg(row));
    }
    const QString path = Save(pdf);
    ExtractionWarnings warnings;
    std::string one;
    for (int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        const auto detector = std::make_shared<RulingReadRecorder>();
        const PdfLexoraDocument document = WithWorkers(workers, detector).Extract(path, QStringLiteral("en"));
        EXPECT_EQ(warnings.Taken(),
                  QStringList({QStringLiteral("Page 2: too much text to look for tables; converted as text.")}));
        EXPECT_EQ(detector->PagesRead(), (std::vector<int>{1, 3}));
        ASSERT_EQ(document.Pages.size(), 3u);
        EXPECT_EQ(document.Pages[0].Lines.size(), 1999u);
        if (one.empty())
            one = Kvd(document);
        else
            EXPECT_EQ(Kvd(document), one);
    }
}

// Table detection reads every line's text for each window it tries: a page of long lines is too
// dense for it by its characters, well below the counts of lines and words.
TEST_F(PdfLexoraDocumentExtractorTest, TooMuchTextIsJudgedByCharactersToo)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage(2000, 4000);
    const QString line = QStringList(10, QStringLiteral("harbours")).join(QLatin1Char(' '));
    for (int row = 0; row < 600; ++row) // 600 lines, 6,000 words, 53,400 characters
        page.Text(20, 3980 - 6.0 * row, 4, line);
    ExtractionWarnings warnings;
    const auto detector = std::make_shared<RulingReadRecorder>();
    WithWorkers(1, detector).Extract(Save(pdf), QStringLiteral("en"));
    EXPECT_EQ(warnings.Taken(), QStringList({QStringLiteral("Page 1: too much text to look for tables; converted as text.")}));
    EXPECT_TRUE(detector->PagesRead().empty());
}

// A page whose table detection reads more text than its budget allows is converted as text: its
// table's cells stay lines of the page and the log names the skip.
TEST_F(PdfLexoraDocumentExtractorTest, TableDetectionPastItsWorkBudgetLeavesThePageAsText)
{
    const QList<test::ReportTablePage> pages = test::ReportTablePages();
    const auto page = std::find_if(pages.begin(), pages.end(), [](const test::ReportTablePage& candidate) {
        return candidate.Name == QStringLiteral("captioned-unruled");
    });
    ASSERT_NE(page, pages.end());
    TestPdfWriter pdf;
    page->Draw(pdf);
    const QString path = Save(pdf);
    ExtractionWarnings warnings;

    const PdfLexoraDocument detected =
        WithWorkers(1, std::make_shared<PdfLexoraTableDetector>()).Extract(path, QStringLiteral("en"));
    ASSERT_EQ(detected.Pages.size(), 1u);
    EXPECT_EQ(detected.Pages[0].Tables.size(), 1u);
    EXPECT_TRUE(warnings.Taken().isEmpty());

    const PdfLexoraDocument skipped =
        WithWorkers(1, std::make_shared<PdfLexoraTableDetector>(2000)).Extract(path, QStringLiteral("en"));
    ASSERT_EQ(skipped.Pages.size(), 1u);
    EXPECT_TRUE(skipped.Pages[0].Tables.empty());
    const QString text = Texts(skipped.Pages[0].Lines).join(u' ');
    for (const QStringList& row : page->Tables.front())
        for (const QString& cell : row)
            if (cell != QStringLiteral("<") && cell != QStringLiteral("^"))
                EXPECT_TRUE(text.contains(cell)) << cell.toStdString();
    EXPECT_EQ(warnings.Taken(),
              QStringList({QStringLiteral("Page 1: tables not detected: its text asks for more work than table "
                                          "detection may take (over 2000 characters read); converted as text")}));
}

// An error that ends the extraction (one of the sink, or an unexpected one of a page's
// analysis) ends it after the pages before it reached the sink, with any count of workers.
TEST_F(PdfLexoraDocumentExtractorTest, AnErrorOfOnePageEndsTheExtractionThere)
{
    TestPdfWriter pdf;
    for (int number = 1; number <= 10; ++number)
        pdf.AddPage().Text(72, 700, 12, number == 4 ? QStringLiteral("The detector aborts.") : QStringLiteral("Prose."));
    const QString path = Save(pdf);
    for (int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        RecordingSink failingSink(3);
        EXPECT_THROW(WithWorkers(workers).Extract(path, QStringLiteral("en"), failingSink), std::runtime_error);
        EXPECT_EQ(failingSink.Pages, (std::vector<int>{1, 2}));

        RecordingSink sink;
        EXPECT_THROW(WithWorkers(workers).Extract(path, QStringLiteral("en"), sink), int);
        EXPECT_EQ(sink.Pages, (std::vector<int>{1, 2, 3}));
    }
}

// Positioned text fails on pages 2, 4 and 5, where the plain text stands in, and page 4 has
// no plain text either, so it is left empty. The earlier a page, the longer its text takes, so
// that with several workers later pages are done first.
class FailingTextExtractor final : public PdfLexoraTextExtractor
{
public:
    enum class Failure { SomePages, EveryPage, NoStdException };
    explicit FailingTextExtractor(Failure failure) : m_failure(failure) {}

    PdfLexoraTextLineList ExtractPositionedLines(const IPdfParserPage& page, QString& failure) const override
    {
        const int number = page.Number();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, 8 - number)));
        if (m_failure == Failure::NoStdException && number == 3)
            throw 3;
        if (m_failure == Failure::EveryPage || number == 2 || number == 4 || number == 5) {
            failure = QStringLiteral("Page %1: no positions").arg(number);
            return {};
        }
        return PdfLexoraTextExtractor::ExtractPositionedLines(page, failure);
    }
    PdfLexoraTextLineList ExtractFallbackLines(const IPdfParserPage& page) const override
    {
        if (m_failure == Failure::EveryPage || page.Number() == 4)
            throw PdfParserError(QStringLiteral("no plain text on page %1").arg(page.Number()));
        return PdfLexoraTextExtractor::ExtractFallbackLines(page);
    }

private:
    Failure m_failure;
};

std::string Joined(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

// The pages are read on the calling thread and their lines worked out on workers: what each page
// gives, the warnings in page order, the first page's error and errors that end the extraction
// are those of one thread.
TEST_F(PdfLexoraDocumentExtractorTest, PagesReadOnWorkersKeepTheirOrderWarningsAndErrors)
{
    TestPdfWriter pdf;
    for (int number = 1; number <= 8; ++number)
        pdf.AddPage().Text(72, 700, 12, QStringLiteral("Text of page %1").arg(number));
    const QString path = Save(pdf);
    const auto extractorWith = [](FailingTextExtractor::Failure failure, int workers) {
        return PdfLexoraDocumentExtractor(std::make_shared<FailingTextExtractor>(failure),
                                          std::make_shared<PdfLexoraImageExtractor>(),
                                          std::make_shared<PdfLexoraTableDetector>(), {}, nullptr, workers);
    };
    ExtractionWarnings warnings;
    for (int workers : {1, 2, 4}) {
        SCOPED_TRACE(workers);
        const PdfLexoraDocument document =
            extractorWith(FailingTextExtractor::Failure::SomePages, workers).Extract(path, QStringLiteral("en"));
        EXPECT_EQ(Joined(warnings.Taken()),
                  Joined({"Page 2: no positions", "Page 4: no positions", "Page 5: no positions",
                          "Page 4 could not be read and is left empty: no plain text on page 4"}));
        QStringList pages;
        for (const PdfLexoraPageContent& page : document.Pages) {
            const bool positioned = !page.Lines.empty() && page.Lines.front()->HasPosition();
            pages << QStringLiteral("%1 %2 %3").arg(page.PageNumber).arg(positioned ? "at" : "plain",
                                                                          page.ReadError.isEmpty() ? Texts(page.Lines).join(u' ') : page.ReadError);
        }
        EXPECT_EQ(Joined(pages), Joined({"1 at Text of page 1", "2 plain Text of page 2", "3 at Text of page 3",
                                      "4 plain no plain text on page 4", "5 plain Text of page 5", "6 at Text of page 6",
                                      "7 at Text of page 7", "8 at Text of page 8"}));

        try {
            extractorWith(FailingTextExtractor::Failure::EveryPage, workers).Extract(path, QStringLiteral("en"));
            ADD_FAILURE() << "no page was read, yet the extraction succeeded";
        } catch (const PdfParserError& error) {
            EXPECT_STREQ(error.what(), "no plain text on page 1");
        }
        EXPECT_EQ(Joined(warnings.Taken().mid(0, 3)),
                  Joined({"Page 1: no positions", "Page 2: no positions", "Page 3: no positions"}));

        RecordingSink sink;
        EXPECT_THROW(extractorWith(FailingTextExtractor::Failure::NoStdException, workers).Extract(path, QStringLiteral("en"), sink),
                     int);
        EXPECT_TRUE(sink.Pages.empty());
        warnings.Taken();
    }
}

// Asks for the stop when the text of one page is read (on a worker of the first pass) or when
// a number of pages has reached the sink (in the second pass).
class StoppingTextExtractor final : public PdfLexoraTextExtractor
{
public:
    StoppingTextExtractor(std::stop_source stop, int atPage) : m_stop(std::move(stop)), m_atPage(atPage) {}
    PdfLexoraTextLineList ExtractPositionedLines(const IPdfParserPage& page, QString& failure) const override
    {
        if (page.Number() == m_atPage)
            m_stop.request_stop();
        return PdfLexoraTextExtractor::ExtractPositionedLines(page, failure);
    }

private:
    mutable std::stop_source m_stop;
    int m_atPage;
};

class StoppingSink final : public IPdfLexoraPageSink
{
public:
    StoppingSink(std::stop_source stop, int afterPages) : m_stop(std::move(stop)), m_afterPages(afterPages) {}
    void BeginDocument(const PdfLexoraDocument&) override { Begun = true; }
    void AddPage(PdfLexoraPageContent page) override
    {
        Pages.push_back(page.PageNumber);
        if (int(Pages.size()) == m_afterPages)
            m_stop.request_stop();
    }
    bool Begun = false;
    std::vector<int> Pages;

private:
    std::stop_source m_stop;
    int m_afterPages;
};

// A stop requested while a long document's pages are read, or while they reach the sink, ends
// the extraction at the next page with the cancellation error; no more pages reach the sink.
TEST_F(PdfLexoraDocumentExtractorTest, AStopRequestedEndsTheExtractionAtTheNextPage)
{
    TestPdfWriter pdf;
    for (int number = 1; number <= 300; ++number)
        pdf.AddPage().Text(72, 700, 12, QStringLiteral("Text of page %1").arg(number));
    const QString path = Save(pdf);
    const struct
    {
        const char* name;
        int stopAtReadPage;     // 0: never
        int stopAfterSinkPages; // 0: never
    } cases[] = {
        {"while the pages are read", 150, 0},
        {"while the pages reach the sink", 0, 10},
    };
    for (const auto& c : cases) {
        for (const int workers : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(workers));
            std::stop_source stop;
            const PdfLexoraDocumentExtractor extractor(std::make_shared<StoppingTextExtractor>(stop, c.stopAtReadPage),
                                                       std::make_shared<PdfLexoraImageExtractor>(),
                                                       std::make_shared<PdfLexoraTableDetector>(), {}, nullptr, workers);
            StoppingSink sink(stop, c.stopAfterSinkPages);
            EXPECT_THROW(extractor.Extract(path, QStringLiteral("en"), sink, stop.get_token()),
                         PdfLexoraConversionCancelledError);
            if (c.stopAtReadPage != 0) {
                EXPECT_FALSE(sink.Begun);
            } else {
                // The pages already analysed when the stop came are dropped.
                EXPECT_GE(sink.Pages.size(), 10u);
                EXPECT_LE(sink.Pages.size(), 10u + unsigned(workers));
            }
        }
    }
}

} // namespace
} // namespace qzo
