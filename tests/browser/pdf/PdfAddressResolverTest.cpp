/*
 * Pins down how text from an address bar becomes a local PDF path, a remote PDF address or a file
 * name for a download. The local tests work on real files in a temporary folder, since an address
 * resolves only when the file behind it exists. The remote and file name tests need no disk and
 * pass plain strings. Letter case, quotes, fragments and percent-escapes are varied on purpose,
 * because the resolver has to see through them.
 */
#include "browser/pdf/PdfAddressResolver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using qzo::PdfAddressResolver;

namespace {

class PdfAddressResolverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The ending is in capitals, so the tests that use this file also check that ".pdf" is
        // found in any letter case and that the path comes back with its own spelling.
        m_report = Touch(QStringLiteral("Report.PDF"));
        m_plain = Touch(QStringLiteral("a.pdf"));
    }

    QString Touch(const QString& name)
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile file(path);
        // EXPECT instead of ASSERT, because an ASSERT macro returns without a value and so does
        // not compile in a function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        return path;
    }

    QTemporaryDir m_dir;
    QString m_report;
    QString m_plain;
};

TEST_F(PdfAddressResolverTest, LocalPathsAndFileAddressesResolveToTheFile)
{
    EXPECT_EQ(PdfAddressResolver::TryResolveLocalPdfPath(m_report), m_report);
    // The fragment is no part of the file's name and has to be dropped before the file is looked
    // up.
    const QString withFragment = QUrl::fromLocalFile(m_report).toString() + QStringLiteral("#page=3");
    EXPECT_EQ(PdfAddressResolver::TryResolveLocalPdfPath(withFragment), m_report);
    EXPECT_EQ(PdfAddressResolver::TryResolveLocalPdfPath(QStringLiteral("  \"") + m_report + QStringLiteral("\"  ")), m_report);
    // A name that goes on after ".pdf" is cut there.
    EXPECT_EQ(PdfAddressResolver::TryResolveLocalPdfPath(m_plain + QStringLiteral(".bak")), m_plain);
    // Nothing made a "b.pdf" in the folder, so the same cut after ".pdf" finds no file here and
    // gives no result.
    EXPECT_FALSE(PdfAddressResolver::TryResolveLocalPdfPath(QDir(m_dir.path()).filePath(QStringLiteral("b.pdf.bak"))));
    EXPECT_FALSE(PdfAddressResolver::TryResolveLocalPdfPath(QStringLiteral("   ")));
}

TEST_F(PdfAddressResolverTest, AFileAddressWrappedInAViewerAddressIsDugOut)
{
    // toPercentEncoding escapes ":" and "/" too, so the whole file address sits in the query as
    // one value, starting with "file%3A%2F%2F".
    const QString escaped = QString::fromUtf8(QUrl::toPercentEncoding(QUrl::fromLocalFile(m_plain).toString()));
    EXPECT_EQ(PdfAddressResolver::TryResolveLocalPdfPath(QStringLiteral("viewer:index.html?file=") + escaped), m_plain);
}

TEST_F(PdfAddressResolverTest, AFileAddressBuriedInAWebAddressIsNotResolved)
{
    const QString escaped = QString::fromUtf8(QUrl::toPercentEncoding(QUrl::fromLocalFile(m_plain).toString()));
    // The escaped part is the same as in the viewer test; only the address around it differs. The
    // outer https scheme decides that a web address never leads to a file on this disk.
    EXPECT_FALSE(PdfAddressResolver::TryResolveLocalPdfPath(QStringLiteral("https://example.com/open?f=") + escaped));
    EXPECT_FALSE(PdfAddressResolver::TryResolveLocalPdfPath(
        QStringLiteral("http://example.com/open?f=") + QUrl::fromLocalFile(m_plain).toString()));
}

TEST(PdfAddressResolverRemoteTest, WebAddressesOfPdfsResolveWithTheirQuery)
{
    EXPECT_EQ(PdfAddressResolver::TryResolveRemotePdfAddress(QStringLiteral("https://example.com/docs/file.pdf?x=1")),
        QStringLiteral("https://example.com/docs/file.pdf?x=1"));
    // The inner address is unescaped ("%3A" to ":", "%2F" to "/") and loses the "#page=2" that
    // belongs to the viewer.
    EXPECT_EQ(PdfAddressResolver::TryResolveRemotePdfAddress(
                  QStringLiteral("viewer:index.html?u=https%3A%2F%2Fhost.example%2Fa%2Fb.PDF#page=2")),
        QStringLiteral("https://host.example/a/b.PDF"));
    EXPECT_FALSE(PdfAddressResolver::TryResolveRemotePdfAddress(QStringLiteral("ftp://example.com/a.pdf")));
    EXPECT_FALSE(PdfAddressResolver::TryResolveRemotePdfAddress(QStringLiteral("https://example.com/a.pd")));
}

TEST(PdfAddressResolverRemoteTest, PdfOnlyInTheQueryLooksLikeAPdfButResolvesToNothing)
{
    // The path is only "/search". IsPdfAddressLike is the looser test, so a true answer from it
    // does not promise that either resolver finds something.
    const QString address = QStringLiteral("https://example.com/search?q=manual.pdf");
    EXPECT_TRUE(PdfAddressResolver::IsPdfAddressLike(address));
    EXPECT_FALSE(PdfAddressResolver::TryResolveRemotePdfAddress(address));
    EXPECT_FALSE(PdfAddressResolver::TryResolveLocalPdfPath(address));
    EXPECT_FALSE(PdfAddressResolver::IsPdfAddressLike(QStringLiteral("https://example.com/page.html")));
    EXPECT_FALSE(PdfAddressResolver::IsPdfAddressLike(QStringLiteral(" ")));
}

// Works the hash out apart from the resolver: 16 hex digits are the first 8 bytes of the SHA-256
// over the whole address, query included.
QString Hash16(const QString& address)
{
    return QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

TEST(PdfAddressResolverFileNameTest, NamesStayInsideTheFolderAndCarryTheAddressHash)
{
    const QString address = QStringLiteral("https://example.com/docs/file.pdf?x=1");
    const QString hash = Hash16(address);
    struct Case
    {
        QString Name;
        QString Expected;
    };
    // In the second case the folders go at the backslashes and the colon of "x:y" becomes a
    // hyphen. A stem with nothing usable left becomes "document". A stem is cut to 48 characters,
    // and what the cut leaves at the end is trimmed: 47 letters and " -x" would end in a separator
    // at the 48th place, so only the 47 letters stay before the hash.
    const Case cases[] = {
        {QStringLiteral("file.pdf"), QStringLiteral("file-") + hash + QStringLiteral(".pdf")},
        {QStringLiteral("..\\..\\x:y.pdf"), QStringLiteral("x-y-") + hash + QStringLiteral(".pdf")},
        {QStringLiteral(".pdf"), QStringLiteral("document-") + hash + QStringLiteral(".pdf")},
        {QStringLiteral("--.pdf"), QStringLiteral("document-") + hash + QStringLiteral(".pdf")},
        {QString(60, QLatin1Char('a')) + QStringLiteral(".pdf"), QString(48, QLatin1Char('a')) + QLatin1Char('-') + hash + QStringLiteral(".pdf")},
        {QString(47, QLatin1Char('b')) + QStringLiteral(" -x.pdf"), QString(47, QLatin1Char('b')) + QLatin1Char('-') + hash + QStringLiteral(".pdf")},
    };
    for (const Case& c : cases) {
        const QString name = PdfAddressResolver::BuildSafeDownloadedPdfFileName(c.Name, address);
        EXPECT_EQ(name, c.Expected) << c.Name.toStdString();
        EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) << c.Name.toStdString();
    }
}

TEST(PdfAddressResolverFileNameTest, OnlyAFullPdfHeaderCounts)
{
    // The five bytes "%PDF-" are enough without a version, but they must stand at the very start
    // of the data.
    EXPECT_TRUE(PdfAddressResolver::HasPdfSignature("%PDF-1.7"));
    EXPECT_TRUE(PdfAddressResolver::HasPdfSignature("%PDF-"));
    EXPECT_FALSE(PdfAddressResolver::HasPdfSignature("%PDF"));
    EXPECT_FALSE(PdfAddressResolver::HasPdfSignature("<html>%PDF-"));
    EXPECT_FALSE(PdfAddressResolver::HasPdfSignature(QByteArray()));
}

} // namespace
