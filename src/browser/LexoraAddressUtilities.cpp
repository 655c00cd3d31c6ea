/*
 * Classifies text as something to open and turns it into an address, keeping no state of its own.
 * Address bar text is tried as an existing file, then as a stored start address, then becomes a
 * search. The stored form tries a full http, https or file address first and hands text that
 * merely looks like a host to the policy, which picks the scheme. The stricter checks judge
 * addresses exactly as written, and another recognises the pages the browser generated in its data
 * folder.
 */
#include "browser/LexoraAddressUtilities.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace qzo {

namespace {

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

QString TrimQuotes(QString text)
{
    // The two bounds can meet but not cross, so text made of quotes alone gives an empty string.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char('"'))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char('"'))
        --end;
    return text.mid(start, end - start);
}

} // namespace

bool LexoraAddressUtilities::IsWellFormedAbsoluteAddress(const QString& text)
{
    if (text.isEmpty() || text != text.trimmed())
        return false;
    // A scheme of letters, digits, "+", "-" and "." that begins with a letter, then ":".
    static const QRegularExpression schemePattern(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    if (!schemePattern.match(text).hasMatch())
        return false;
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char('\\') || c == QLatin1Char('^') || c == QLatin1Char('`')
            || c == QLatin1Char('{') || c == QLatin1Char('|') || c == QLatin1Char('}'))
            return false;
    }
    // Strict parsing comes on top of the character check above, which also refuses inner spaces,
    // quotes and backslashes.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.isRelative();
}

bool LexoraAddressUtilities::IsOpenableSourceAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    if (scheme == u"file") {
        // The disk is asked at the time of the call, and a folder is refused.
        const QFileInfo file(url.toLocalFile());
        return file.exists() && file.isFile();
    }
    return false;
}

bool LexoraAddressUtilities::TryResolveSupportedAbsoluteUrl(const QString& text, QString& address)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return false;
        if (url.path().isEmpty())
            url.setPath(QStringLiteral("/"));
    } else if (scheme != QLatin1String("file")) {
        return false;
    }
    url.setScheme(scheme);
    address = url.toString(QUrl::FullyEncoded);
    return true;
}

bool LexoraAddressUtilities::LooksLikeHostnameOrAddress(const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    // This admits "localhost" and "localhost/app", whose first segment has neither a dot nor a
    // colon.
    if (text.size() >= 9 && text.startsWith(QLatin1String("localhost"), Qt::CaseInsensitive))
        return true;

    // Only the part before the first "/", "?" or "#" is judged: "what?v=1.5" is cut to "what", so
    // the dot in the query does not make it a host.
    qsizetype cut = text.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = text.indexOf(stop);
        if (at >= 0 && at < cut)
            cut = at;
    }
    const QString part = text.left(cut);
    if (IsBlank(part))
        return false;

    QString host;
    // An IPv6 address carries its own colons, so brackets are handled before the port is cut:
    // "[::1]:8080" gives "::1".
    const qsizetype closing = part.indexOf(QLatin1Char(']'));
    if (part.startsWith(QLatin1Char('[')) && closing >= 0) {
        host = part.mid(1, closing - 1);
    } else {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        host = colon >= 0 ? part.left(colon) : part;
    }
    QHostAddress ip;
    if (!host.isEmpty() && ip.setAddress(host))
        return true;
    // The colon test also catches "server:8080" and a bare "::1", whose host part is empty when
    // cut at its first colon.
    return part.contains(QLatin1Char('.')) || part.contains(QLatin1Char(':'));
}

std::optional<AddressBarNavigationTarget> LexoraAddressUtilities::ResolveAddressBarInputToNavigationTarget(
    const QString& text, SearchEngines engine, const SchemelessAddressPolicy& policy)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Files come first, so "notes.txt" opens as a file when it exists and is taken for a host name
    // otherwise. A relative name is looked up in the current directory.
    const QFileInfo file(trimmed);
    if (file.exists() && file.isFile())
        return AddressBarNavigationTarget{QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded), false};
    if (const std::optional<SchemelessAddressPolicy::Resolution> address = ResolveStoredStartAddress(trimmed, policy))
        return AddressBarNavigationTarget{address->Address, false, address->InsecureFallbackAddress};
    return AddressBarNavigationTarget{SearchEngineUtilities::BuildSearchUrl(engine, trimmed), true};
}

std::optional<SchemelessAddressPolicy::Resolution>
LexoraAddressUtilities::ResolveStoredStartAddress(const QString& text, const SchemelessAddressPolicy& policy)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QString address;
    if (TryResolveSupportedAbsoluteUrl(trimmed, address))
        return SchemelessAddressPolicy::Resolution{address, QString()};
    if (LooksLikeHostnameOrAddress(trimmed))
        return policy.Resolve(trimmed);
    return std::nullopt;
}

bool LexoraAddressUtilities::IsGeneratedApplicationPageAddress(const QString& address, const QString& dataFolder)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return false;
    // Both paths are cleaned before they are compared, so ".." cannot lead out of the folder
    // unnoticed. An empty folder or a bare "/" ends up empty and matches nothing.
    QString folder = QDir::cleanPath(QDir::fromNativeSeparators(dataFolder));
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (folder.isEmpty())
        return false;
    const QString path = QDir::cleanPath(url.toLocalFile());
    // The added "/" keeps a folder "/data" from matching "/data2/start_1.html".
    if (!path.startsWith(folder + QLatin1Char('/'), Qt::CaseInsensitive))
        return false;
    const QString name = QFileInfo(path).fileName();
    for (const char* prefix : {"start_", "manual_", "settings_", "invalid_"}) {
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString LexoraAddressUtilities::TrimSourceText(const QString& text)
{
    QString trimmed = text.trimmed();
    // White space inside the quotes stays, because trimming is done before the quotes go.
    if (trimmed.startsWith(QLatin1Char('"')) || trimmed.endsWith(QLatin1Char('"')))
        trimmed = TrimQuotes(trimmed);
    return trimmed;
}

} // namespace qzo
