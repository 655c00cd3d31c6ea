#include "pdf/convert/PdfLexoraConversionErrorClassifier.h"
#include "pdf/convert/PdfLexoraConverter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>

namespace qzo {
namespace {

QDir FuzzFolder(const QString& name)
{
    return QDir(qEnvironmentVariable("QZO_TEST_SOURCE_DIR") + QStringLiteral("/../../fuzz/") + name);
}

// The fuzz target's seeds (small hostile files: a huge image, page counts above the pages, of
// 2^31 - 1 and negative, far origins, many words, and the generated hostile files) all convert,
// but for those without any page ("no-page-*"), which fail as damaged files; its findings, once
// fixed, are kept under fuzz/crashes and must convert or fail with an error, never crash.
TEST(PdfFuzzCorpusReplayTest, SeedsConvertAndFindingsFailCleanly)
{
    const QStringList seeds = FuzzFolder(QStringLiteral("seeds")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QTemporaryDir out;
        const PdfLexoraConverter converter(out.path(), out.path(), {});
        const QString path = FuzzFolder(QStringLiteral("seeds")).filePath(seed);
        if (seed.startsWith(QStringLiteral("no-page-"))) {
            try {
                converter.ConvertToLexoraFile(path, QStringLiteral("en"));
                ADD_FAILURE() << "converted";
            } catch (const std::exception& error) {
                EXPECT_EQ(PdfLexoraConversionErrorClassifier::Classify(error), PdfLexoraConversionErrorKind::Damaged)
                    << error.what();
            }
            continue;
        }
        QString html;
        EXPECT_NO_THROW(html = converter.ConvertToLexoraFile(path, QStringLiteral("en")));
        EXPECT_TRUE(QFileInfo::exists(html));
    }
    const QDir crashes = FuzzFolder(QStringLiteral("crashes"));
    for (const QString& finding : crashes.entryList(QDir::Files)) {
        SCOPED_TRACE(finding.toStdString());
        QTemporaryDir out;
        const PdfLexoraConverter converter(out.path(), out.path(), {});
        try {
            converter.ConvertToLexoraFile(crashes.filePath(finding), QStringLiteral("en"));
        } catch (const std::exception&) {
        }
    }
}

} // namespace
} // namespace qzo
