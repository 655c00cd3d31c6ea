#include "pdf/convert/PdfLexoraConversionErrorClassifier.h"
#include "pdf/convert/PdfLexoraConverter.h"
#include "pdf/parser/MuPdfPage.h"
#include "pdf/parser/PdfParserError.h"
#include "support/HostilePdfFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::HostilePdfFiles;

// Whole conversions of generated hostile files: what reaches the output folder.
class PdfHostileConversionTest : public ::testing::Test
{
protected:
    QString Save(const QByteArray& bytes, const QString& name = QStringLiteral("hostile.pdf"))
    {
        const QString path = m_input.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    QString Convert(const QByteArray& bytes)
    {
        const PdfLexoraConverter converter(m_output.path(), m_output.path(), {});
        return converter.ConvertToLexoraFile(Save(bytes), QStringLiteral("en"));
    }

    // The files under the output's "Temp" folder, where conversions write.
    QStringList OutputFiles() const
    {
        QStringList files;
        QDirIterator it(m_output.filePath(QStringLiteral("Temp")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    static QString Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_input;
    QTemporaryDir m_output;
};

// One image drawn hundreds of times is written once: every draw refers to that one file.
TEST_F(PdfHostileConversionTest, ImageDrawnManyTimesIsWrittenOnce)
{
    const QString html = Convert(HostilePdfFiles::ImageDrawnManyTimes(600));
    QStringList images = OutputFiles().filter(QStringLiteral("-assets/"));
    ASSERT_EQ(images.size(), 1) << images.join(QLatin1Char(' ')).left(300).toStdString();
    const QString name = images.front().section(QLatin1Char('/'), -2);
    EXPECT_EQ(Read(html).count(name), qsizetype(MuPdfPage::MaxImagesPerPage));
}

// A file without a page to read fails as a damaged file and leaves nothing in the output folder.
TEST_F(PdfHostileConversionTest, FileWithoutPagesFailsAsDamagedLeavingNoOutput)
{
    using NoPage = HostilePdfFiles::NoPage;
    for (const NoPage kind : {NoPage::CountZero, NoPage::CountNegative, NoPage::HugeObjectStream, NoPage::PrevToItself}) {
        SCOPED_TRACE(int(kind));
        try {
            const QString html = Convert(HostilePdfFiles::WithoutPages(kind));
            ADD_FAILURE() << "converted: " << Read(html).right(300).toStdString();
        } catch (const std::exception& error) {
            EXPECT_EQ(PdfLexoraConversionErrorClassifier::Classify(error), PdfLexoraConversionErrorKind::Damaged)
                << error.what();
        }
        EXPECT_TRUE(OutputFiles().isEmpty()) << OutputFiles().join(QLatin1Char(' ')).toStdString();
    }
}

// A page tree 500 levels deep without any cycle is read like a flat one.
TEST_F(PdfHostileConversionTest, DeepPageTreeWithoutCycleConverts)
{
    const QString html = Convert(HostilePdfFiles::DeepPageTree(500));
    EXPECT_TRUE(Read(html).contains(HostilePdfFiles::LineBefore()));
}

} // namespace
} // namespace qzo
