/*
 * Keeps the visited addresses in a list with an index on the current one; going back or forward
 * moves the index and leaves the list alone. Recording a new address cuts off what lies ahead of
 * the index. Addresses are compared through NormalizeUrl, whose result serves for comparison while
 * the list keeps the text as given.
 */
#include "webview/NavigationHistory.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace qzo {

namespace {

QString TrimTrailingSlashes(QString text)
{
    // A lone slash stays, because it is the root path and not a trailing slash.
    if (text.size() > 1 && text.endsWith(QLatin1Char('/'))) {
        while (text.endsWith(QLatin1Char('/')))
            text.chop(1);
    }
    return text;
}

int DefaultPort(const QString& scheme)
{
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    if (scheme == QLatin1String("ftp"))
        return 21;
    return -1;
}

bool IsRootedLocalPath(const QString& text)
{
    // Drive paths need their own test, since QUrl would read the letter before the colon as a
    // scheme.
    static const QRegularExpression drivePath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1String("\\\\"))
        || drivePath.match(text).hasMatch();
}

} // namespace

void NavigationHistory::NavigateTo(const QString& address)
{
    // Opening the current address again changes nothing, so the forward entries survive.
    if (m_index >= 0 && AreSameUrl(m_entries.at(m_index), NormalizeUrl(address)))
        return;
    // With A, B, C and the index on A, recording D leaves A, D and the index on 1.
    if (m_index >= 0 && m_index < m_entries.size() - 1)
        m_entries.erase(m_entries.begin() + m_index + 1, m_entries.end());
    m_entries.append(address);
    m_index = static_cast<int>(m_entries.size()) - 1;
}

void NavigationHistory::ReplaceCurrent(const QString& address)
{
    if (m_index < 0) {
        NavigateTo(address);
        return;
    }
    // An equivalent spelling leaves the recorded text as it is.
    if (NormalizeUrl(m_entries.at(m_index)) != NormalizeUrl(address))
        m_entries[m_index] = address;
}

std::optional<QString> NavigationHistory::Previous()
{
    // Covers both the first entry (0) and the empty list (-1); the index stays put.
    if (m_index <= 0)
        return std::nullopt;
    --m_index;
    return m_entries.at(m_index);
}

std::optional<QString> NavigationHistory::Next()
{
    if (m_entries.isEmpty() || m_index >= m_entries.size() - 1)
        return std::nullopt;
    ++m_index;
    return m_entries.at(m_index);
}

std::optional<QString> NavigationHistory::Current() const
{
    if (m_index < 0)
        return std::nullopt;
    return m_entries.at(m_index);
}

bool NavigationHistory::AreSameUrl(const std::optional<QString>& first, const std::optional<QString>& second)
{
    if (first == second)
        return true;
    // A missing address counts as blank, so it equals an empty or whitespace text.
    return NormalizeUrl(first.value_or(QString())) == NormalizeUrl(second.value_or(QString()));
}

QString NavigationHistory::NormalizeUrl(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};

    QUrl url;
    if (IsRootedLocalPath(trimmed)) {
        url = QUrl::fromLocalFile(QDir::fromNativeSeparators(trimmed));
    } else {
        url = QUrl(trimmed, QUrl::StrictMode);
        if (!url.isValid() || url.isRelative())
            url = QUrl();
    }
    // Text that is neither a rooted path nor an absolute URL is compared as plain text, letter
    // case included.
    if (url.isEmpty())
        return TrimTrailingSlashes(trimmed);

    QUrl rebuilt;
    const QString scheme = url.scheme().toLower();
    rebuilt.setScheme(scheme);
    rebuilt.setUserInfo(url.userInfo(QUrl::FullyEncoded), QUrl::StrictMode);
    rebuilt.setHost(url.host(QUrl::FullyEncoded).toLower(), QUrl::StrictMode);
    // Port 80 on http is left out, while 8080 is kept and makes a different address.
    if (url.port() != -1 && url.port() != DefaultPort(scheme))
        rebuilt.setPort(url.port());
    // The parts are carried over encoded, so that an escaped slash in a path does not turn into a
    // real one.
    QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty() && !url.host().isEmpty())
        path = QStringLiteral("/");
    rebuilt.setPath(TrimTrailingSlashes(path), QUrl::StrictMode);
    if (url.hasQuery() && !url.query().isEmpty())
        rebuilt.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    // A fragment is kept, so two places within one page are separate entries; an empty one is
    // dropped like an empty query.
    if (url.hasFragment() && !url.fragment().isEmpty())
        rebuilt.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return rebuilt.toString(QUrl::FullyEncoded);
}

} // namespace qzo
