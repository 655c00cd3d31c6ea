/*
 * Checks how a document gets the name that is shown for it. The name comes from the server's
 * Content-Disposition header if that holds a usable one, else from the last segment of the
 * address. An empty optional means "no usable name", and Choose relies on it to move on from the
 * header to the address.
 */
#include "browser/pdf/PdfDocumentName.h"

#include <QUrl>

#include <gtest/gtest.h>

using qzo::PdfDocumentName;

namespace {

// What a server may send in "Content-Disposition", and the bare name shown for it.
TEST(PdfDocumentNameTest, TheServersFileNameIsReadSafely)
{
    // These 204 characters come back as MaximumLength - 1 letters and an ellipsis. The limit
    // therefore counts the ellipsis, and the ".pdf" ending is lost.
    const QString longName = QString(200, QLatin1Char('a')) + QStringLiteral(".pdf");
    // The headers are bytes, not text, because a server may send raw Latin-1 as well as UTF-8.
    // Quoted values are unescaped first, so each doubled backslash in the header is one folder
    // separator when the folders are taken off. The expected literals are split after "\xBC",
    // since the "be" that follows would otherwise be read as more hex digits.
    const struct
    {
        const char* Name;
        QByteArray Header;
        std::optional<QString> Expected;
    } cases[] = {
        {"quoted", "attachment; filename=\"Annual report.pdf\"", QStringLiteral("Annual report.pdf")},
        {"token, no type", "filename=report.pdf", QStringLiteral("report.pdf")},
        {"the extended form wins, whatever the order",
         "attachment; filename*=UTF-8''Jahres%C3%BCbersicht%202025.pdf; filename=\"fallback.pdf\"",
         QString::fromUtf8("Jahres\xC3\xBC" "bersicht 2025.pdf")},
        {"letter case of names and charset", "INLINE; FILENAME*=utf-8'en'Caf%C3%A9.pdf", QString::fromUtf8("Caf\xC3\xA9.pdf")},
        {"Latin-1 extended", "attachment; filename*=iso-8859-1''Caf%E9.pdf", QString::fromUtf8("Caf\xC3\xA9.pdf")},
        {"unknown charset falls back to the plain form", "attachment; filename*=koi8-r''%C1.pdf; filename=\"plain.pdf\"",
         QStringLiteral("plain.pdf")},
        {"raw Latin-1 bytes", "attachment; filename=\"caf\xE9.pdf\"", QString::fromUtf8("caf\xC3\xA9.pdf")},
        {"escaped quote", "attachment; filename=\"say \\\"hi\\\".pdf\"", QStringLiteral("say \"hi\".pdf")},
        {"a semicolon inside quotes", "attachment; filename=\"a;b.pdf\"; size=3", QStringLiteral("a;b.pdf")},
        {"folders are taken off", "attachment; filename=\"..\\\\..\\\\Windows\\\\evil.pdf\"", QStringLiteral("evil.pdf")},
        {"encoded folders too", "attachment; filename*=UTF-8''..%2F..%2Fhome%2Fx%2Freport.pdf", QStringLiteral("report.pdf")},
        {"control and direction characters go", "attachment; filename*=UTF-8''evil%E2%80%AEfdp%00%07.exe",
         QStringLiteral("evilfdp.exe")},
        {"markup stays text", "attachment; filename=\"<b>bold.pdf\"", QStringLiteral("<b>bold.pdf")},
        {"spaces run together", "attachment; filename=\"  a \t  b.pdf \"", QStringLiteral("a b.pdf")},
        {"an empty name", "attachment; filename=\"\"", std::nullopt},
        {"dots only", "attachment; filename=\"..\"", std::nullopt},
        {"a folder only", "attachment; filename=\"docs/\"", std::nullopt},
        {"no file name", "attachment", std::nullopt},
        {"unclosed quote", "attachment; filename=\"open.pdf", QStringLiteral("open.pdf")},
        {"long", "attachment; filename=\"" + longName.toUtf8() + "\"",
         QString(PdfDocumentName::MaximumLength - 1, QLatin1Char('a')) + QChar(0x2026)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfDocumentName::FromContentDisposition(c.Header), c.Expected) << c.Name;
}

TEST(PdfDocumentNameTest, WithoutTheServersNameTheAddressNamesTheDocument)
{
    // The query and the fragment must stay out of the name, and "%20" must come back as a space.
    const QUrl address(QStringLiteral("https://example.org/files/Annual%20report%202025.pdf?session=1#page=2"));
    EXPECT_EQ(PdfDocumentName::Choose({}, address), QStringLiteral("Annual report 2025.pdf"));
    // A header that is there but names nothing is treated like no header at all.
    EXPECT_EQ(PdfDocumentName::Choose("attachment; filename=\"\"", address), QStringLiteral("Annual report 2025.pdf"));
    EXPECT_EQ(PdfDocumentName::Choose("attachment; filename=Own.pdf", address), QStringLiteral("Own.pdf"));
    // "%5C" is a backslash, so the segment has to be unescaped before folders are cut off:
    // "b%5Cc.pdf" gives "b\c.pdf" and then "c.pdf".
    EXPECT_EQ(PdfDocumentName::FromAddress(QUrl(QStringLiteral("https://example.org/a/b%5Cc.pdf"))), QStringLiteral("c.pdf"));
    // The path ends in a slash, so there is no last segment to take a name from.
    EXPECT_EQ(PdfDocumentName::FromAddress(QUrl(QStringLiteral("https://example.org/"))), std::nullopt);
}

} // namespace
