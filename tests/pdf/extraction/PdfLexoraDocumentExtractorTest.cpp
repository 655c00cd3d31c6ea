#include "pdf/extraction/PdfLexoraDocumentExtractor.h"
#include "pdf/parser/PdfParserError.h"
#include "support/TestPdfWriter.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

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
    const PdfLexoraDocument none = german.Extract(Save(empty, QStringLiteral("nothing.pdf")), QStringLiteral("DE"));
    EXPECT_TRUE(none.Pages.empty());
    EXPECT_EQ(none.Title, QStringLiteral("nothing"));
    EXPECT_EQ(none.Language, QStringLiteral("de"));
    EXPECT_EQ(none.Strings.PageLabel(3), QStringLiteral("Seite 3"));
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
        {"huge image on page 1", threePages(true), {"-", "Second page text", "Third page text"}},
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

    // A negative count is no page at all, not a failure.
    const QString path = m_dir.filePath(QStringLiteral("negative.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(negativeCount);
    file.close();
    EXPECT_NO_THROW(m_extractor.Extract(path, QStringLiteral("en")));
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
    const std::pair<QString, const char*> codes[] = {
        {QString(), "en"},         {QStringLiteral("  DE "), "de"},   {QStringLiteral("zh-Hant"), "zh-hant"},
        {QStringLiteral("12"), "en"}, {QStringLiteral("fr_CA"), "frca"}, {QStringLiteral(" EN_us "), "enus"},
        {QStringLiteral("nl-BE"), "nl-be"},
    };
    for (const auto& [code, expected] : codes) {
        EXPECT_EQ(PdfLexoraDocumentExtractor::NormalizeLanguageCode(code), QString::fromUtf8(expected)) << code.toStdString();
    }
}

} // namespace
} // namespace qzo
