/*
 * Turns free text into a PDF location by plain string and URL rules, and only the local side looks
 * at the disk. The local and the remote search share a shape: the whole text is tried directly,
 * and if that fails it is percent-decoded once, the piece from an inner scheme through the next
 * ".pdf" is cut out, and the direct test runs again on that piece. Nothing is kept between calls,
 * so the functions can be called in any order.
 */
#include "browser/pdf/PdfAddressResolver.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QUrl>

namespace qzo {

namespace {

const QString kPdf = QStringLiteral(".pdf");

bool IsWebScheme(const QString& scheme)
{
    return scheme.compare(QStringLiteral("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
}

QString Unescape(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

bool IsForbiddenFileNameCharacter(QChar c)
{
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    return c.unicode() < 32 || forbidden.contains(c);
}

// Strips the end first and the start only when front is set, so a caller that has just shortened a
// text can clean the cut alone.
QString TrimCharacters(QString text, const QString& characters, bool front)
{
    while (!text.isEmpty() && characters.contains(text.back()))
        text.chop(1);
    while (front && !text.isEmpty() && characters.contains(text.front()))
        text.remove(0, 1);
    return text;
}

} // namespace

bool PdfAddressResolver::IsPdfAddressLike(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    if (TryResolveLocalPdfPath(text) || TryResolveRemotePdfAddress(text))
        return true;
    // Looser than the two searches above: ".pdf" anywhere is enough, so true does not promise that
    // either of them finds an address.
    return text.contains(kPdf, Qt::CaseInsensitive);
}

std::optional<QString> PdfAddressResolver::TryResolveDirectLocalPdfPath(const QString& text)
{
    QString candidate = text;
    const QUrl url(text, QUrl::StrictMode);
    // A Windows path such as "C:/a.pdf" can parse as a URL with the scheme "c", so only the scheme
    // "file" is converted and other text is kept as a path.
    if (url.isValid() && !url.isRelative() && url.scheme().compare(QStringLiteral("file"), Qt::CaseInsensitive) == 0)
        candidate = url.toLocalFile();
    const qsizetype at = candidate.indexOf(kPdf, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    // Drops what follows the extension: "C:/a.pdf#page=2" becomes "C:/a.pdf". The isFile test then
    // turns down folders and missing files.
    candidate.truncate(at + kPdf.size());
    const QFileInfo file(candidate);
    if (!file.isFile())
        return std::nullopt;
    return file.absoluteFilePath();
}

std::optional<QString> PdfAddressResolver::TryResolveLocalPdfPath(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('"')) || trimmed.endsWith(QLatin1Char('"')))
        trimmed = TrimCharacters(trimmed, QStringLiteral("\""), true);
    if (const std::optional<QString> direct = TryResolveDirectLocalPdfPath(trimmed))
        return direct;
    // A web page that mentions a local file must not make the window open that file.
    const QUrl outer(trimmed, QUrl::StrictMode);
    if (outer.isValid() && !outer.isRelative() && IsWebScheme(outer.scheme()))
        return std::nullopt;
    const QString unescaped = Unescape(trimmed);
    const qsizetype start = unescaped.indexOf(QStringLiteral("file://"), 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = unescaped.indexOf(kPdf, start, Qt::CaseInsensitive);
    if (end < 0)
        return std::nullopt;
    return TryResolveDirectLocalPdfPath(unescaped.mid(start, end + kPdf.size() - start));
}

std::optional<QString> PdfAddressResolver::TryResolveDirectRemotePdfAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || !IsWebScheme(url.scheme()) || url.host().isEmpty())
        return std::nullopt;
    const QString path = url.path();
    // Only the path counts: "/get?f=x.pdf" has the path "/get" and is refused, while "/x.pdf?v=2"
    // passes.
    if (path.size() <= 3 || !path.endsWith(kPdf, Qt::CaseInsensitive))
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

std::optional<QString> PdfAddressResolver::TryResolveRemotePdfAddress(const QString& text)
{
    if (const std::optional<QString> direct = TryResolveDirectRemotePdfAddress(text))
        return direct;
    const QString unescaped = Unescape(text);
    // An https address is preferred even when an http one stands earlier, so an http page that
    // wraps an https PDF yields the inner address.
    qsizetype start = unescaped.indexOf(QStringLiteral("https://"), 0, Qt::CaseInsensitive);
    if (start < 0)
        start = unescaped.indexOf(QStringLiteral("http://"), 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = unescaped.indexOf(kPdf, start, Qt::CaseInsensitive);
    if (end < 0)
        return std::nullopt;
    return TryResolveDirectRemotePdfAddress(unescaped.mid(start, end + kPdf.size() - start));
}

QString PdfAddressResolver::BuildSafeDownloadedPdfFileName(const QString& fileName, const QString& address)
{
    QString base = QFileInfo(fileName).completeBaseName();
    for (QChar& c : base) {
        if (IsForbiddenFileNameCharacter(c))
            c = QLatin1Char('-');
    }
    base = TrimCharacters(base.trimmed(), QStringLiteral("-."), true);
    // The cut at 48 can leave a dash, dot or space at the end, so the end is trimmed again. The
    // result may then be shorter, but not empty, because the first trim left a different character
    // in front.
    if (base.size() > MaximumBaseNameLength)
        base = TrimCharacters(base.left(MaximumBaseNameLength), QStringLiteral("-. "), false);
    if (base.isEmpty())
        base = QStringLiteral("document");
    // The hash keeps equal base names from different addresses apart, and the same address and
    // name give the same file again. The longest result is 48 + 1 + 16 + 4 = 69 characters.
    const QByteArray hash = QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex();
    return base + QLatin1Char('-') + QString::fromLatin1(hash.left(16)) + kPdf;
}

bool PdfAddressResolver::HasPdfSignature(const QByteArray& bytes)
{
    return bytes.size() > 4 && bytes.startsWith("%PDF-");
}

} // namespace qzo
