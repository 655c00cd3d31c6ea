#include "pdf/parser/MuPdfPage.h"
#include "pdf/parser/MuPdfParser.h"
#include "pdf/parser/PdfParserError.h"
#include "support/HostilePdfFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::HostilePdfFiles;

// Pages whose content asks for far more work than its size suggests, or breaks off in the
// middle: each keeps the text it drew before the trouble, in bounded work.
class MuPdfHostileContentTest : public ::testing::Test
{
protected:
    PdfParserPagePtr FirstPage(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("hostile.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        m_document = m_parser.Open(path);
        return m_document->LoadPage(0);
    }

    static QString Text(const IPdfParserPage& page) { return page.RawText().simplified(); }

    QTemporaryDir m_dir;
    MuPdfParser m_parser;
    std::unique_ptr<IPdfParserDocument> m_document;
};

// Forms drawing the next one twice, 30 deep, ask for 2^30 draws: the run stops at its budget and
// the page is read again for its text alone, the forms that draw no text passed over, so the line
// after them is kept too; its drawings are given as none (its tables are looked for in its text
// alone) rather than read again without a budget.
TEST_F(MuPdfHostileContentTest, FormFanOutStopsAtTheBudgetAndKeepsTheTextAroundIt)
{
    for (const auto leaf : {HostilePdfFiles::Leaf::Nothing, HostilePdfFiles::Leaf::Path}) {
        SCOPED_TRACE(int(leaf));
        const PdfParserPagePtr page = FirstPage(HostilePdfFiles::FormFanOut(30, leaf));
        EXPECT_TRUE(Text(*page).contains(HostilePdfFiles::LineBefore())) << Text(*page).left(200).toStdString();
        EXPECT_TRUE(Text(*page).contains(HostilePdfFiles::LineAfter())) << Text(*page).left(200).toStdString();
        EXPECT_TRUE(page->Paths().empty());
    }
}

// A 1 x 1 image drawn many times is one image converted once; past the page's cap the further
// draws are left out, one placeholder standing for them.
TEST_F(MuPdfHostileContentTest, ImagesPastTheCapAreOnePlaceholderAndDrawsShareOneConversion)
{
    const PdfParserPagePtr page = FirstPage(HostilePdfFiles::ImageDrawnManyTimes(int(MuPdfPage::MaxImagesPerPage) + 40));
    const auto images = page->Images();
    ASSERT_EQ(images.size(), MuPdfPage::MaxImagesPerPage + 1);
    EXPECT_EQ(images.back(), nullptr);
    QByteArray first;
    QByteArray last;
    ASSERT_TRUE(images.front()->TryConvertToPng(first));
    ASSERT_TRUE(images[images.size() - 2]->TryConvertToPng(last));
    EXPECT_EQ(first.constData(), last.constData()); // one buffer
}

// An inline image the interpreter refuses (too wide, negative, an unknown filter) costs the image,
// not the lines drawn before and after it.
TEST_F(MuPdfHostileContentTest, BadInlineImageKeepsTheLinesAroundIt)
{
    for (const QByteArray entries : {QByteArray("/W 100000 /H 1"), QByteArray("/W -10 /H 0"),
                                     QByteArray("/W 4 /H 4 /F /NoSuchDecode")}) {
        SCOPED_TRACE(entries.toStdString());
        const PdfParserPagePtr page = FirstPage(HostilePdfFiles::BadInlineImage(entries));
        const QString text = Text(*page);
        EXPECT_TRUE(text.contains(HostilePdfFiles::LineBefore())) << text.toStdString();
        EXPECT_TRUE(text.contains(HostilePdfFiles::LineAfter())) << text.toStdString();
    }
}

// Nesting past the interpreter's limit breaks the page off there: the line before is kept.
TEST_F(MuPdfHostileContentTest, DeepNestingKeepsTheTextReadBeforeIt)
{
    const PdfParserPagePtr page = FirstPage(HostilePdfFiles::DeepArrays(300));
    EXPECT_TRUE(Text(*page).contains(HostilePdfFiles::LineBefore())) << Text(*page).toStdString();
}

} // namespace
} // namespace qzo
