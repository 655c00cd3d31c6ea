#include "pdf/parser/MuPdfParser.h"
#include "pdf/parser/PdfParserError.h"
#include "support/HostilePdfFiles.h"
#include "support/ParserWarnings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::HostilePdfFiles;

// MuPDF reports its errors by long jumps, which skip the destructors of every C++ object in the
// frames they leave. These files make MuPDF fail in the middle of the adapter's work, under memory
// budgets from too small to enough, so that every step where an error can jump is met; each read
// fails with an error or succeeds, and under the sanitizers (scripts/test-asan) nothing leaks or
// is used after its end.
using test::ParserWarnings;

class MuPdfErrorJumpTest : public ::testing::Test
{
protected:
    QString Write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("file.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // Opens the file under the memory budget and reads its first page's text and drawings; true
    // when everything was read, false when the parser raised its error.
    static bool Read(const QString& path, std::size_t megabytes, QString* text = nullptr)
    {
        try {
            const auto document = MuPdfParser(megabytes << 20).Open(path);
            const PdfParserPagePtr page = document->LoadPage(0);
            if (text != nullptr)
                *text = page->RawText();
            page->Paths();
            return true;
        } catch (const PdfParserError&) {
            return false;
        }
    }

    QTemporaryDir m_dir;
};

// A page whose first content stream holds an inline image MuPDF refuses is read again without its
// images, which loads every content stream: the second one inflates past the memory budget while
// the first one is held.
TEST_F(MuPdfErrorJumpTest, ContentStreamPastTheMemoryBudgetWhileReadingWithoutImages)
{
    const QString path = Write(HostilePdfFiles::ContentBomb(32));
    EXPECT_FALSE(Read(path, 16));
    QString text;
    ASSERT_TRUE(Read(path, 512, &text));
    EXPECT_TRUE(text.contains(HostilePdfFiles::LineBefore())) << text.toStdString();
}

// A page tree too deep for MuPDF is walked and rebuilt as one level over its pages; under budgets
// from too small to open the file to enough, memory runs out at every step of the walk and of the
// rebuilding, and the tree is then left as it is.
TEST_F(MuPdfErrorJumpTest, PageTreeRebuiltUnderEveryMemoryBudget)
{
    const QString path = Write(HostilePdfFiles::DeepPageTreeOfPages(40, 4000));
    ParserWarnings warnings;
    int opened = 0;
    for (std::size_t kilobytes = 256; kilobytes <= 4096; kilobytes += 64) {
        try {
            opened += MuPdfParser(kilobytes << 10).Open(path)->PageCount() == 4000 ? 1 : 0;
        } catch (const PdfParserError&) {
        }
    }
    EXPECT_GT(opened, 0);
    EXPECT_FALSE(warnings.Containing(QStringLiteral("page tree left as it is")).isEmpty());
    QString text;
    ASSERT_TRUE(Read(path, 512, &text));
    EXPECT_TRUE(text.contains(HostilePdfFiles::LineBefore())) << text.toStdString();
}

} // namespace
} // namespace qzo
