/*
 * Turns typed text into a web address by parsing it once as https and deriving the http form from
 * that result. The host rule then decides whether http is the address itself or just the fallback.
 */
#include "browser/SchemelessAddressPolicy.h"

#include <QHostAddress>
#include <QUrl>

namespace qzo {

namespace {

std::optional<QUrl> WebAddress(const QString& scheme, const QString& text)
{
    QUrl url(scheme + QStringLiteral("://") + text, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

bool IsPrivateOrLoopbackAddress(const QHostAddress& address)
{
    if (address.isLoopback())
        return true;
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) {
        return (v4 >> 24) == 10                   // 10.0.0.0/8
            || (v4 >> 20) == ((172u << 4) | 1u)   // 172.16.0.0/12
            || (v4 >> 16) == ((192u << 8) | 168u); // 192.168.0.0/16
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    return (v6[0] & 0xfe) == 0xfc                       // fc00::/7, unique local
        || (v6[0] == 0xfe && (v6[1] & 0xc0) == 0x80);  // fe80::/10, link-local
}

} // namespace

SchemelessAddressPolicy::SchemelessAddressPolicy()
    : m_rule(&SchemelessAddressPolicy::IsPlainHttpHost)
{
}

// An empty rule is replaced by the default, because calling an empty std::function throws.
SchemelessAddressPolicy::SchemelessAddressPolicy(PlainHttpHostRule rule)
    : m_rule(rule ? std::move(rule) : PlainHttpHostRule(&SchemelessAddressPolicy::IsPlainHttpHost))
{
}

bool SchemelessAddressPolicy::IsPlainHttpHost(const QString& host)
{
    QString name = host.trimmed().toLower();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    // The dot that ends a fully qualified name would otherwise defeat the tests below:
    // "localhost." must count as "localhost".
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name.isEmpty())
        return false;
    // Literal addresses are settled before the test for dots, since an IPv6 address such as
    // 2001:db8::1 has none and would pass for a name of one label.
    QHostAddress address;
    if (address.setAddress(name))
        return IsPrivateOrLoopbackAddress(address);
    if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")))
        return true;
    return !name.contains(QLatin1Char('.'));
}

std::optional<SchemelessAddressPolicy::Resolution> SchemelessAddressPolicy::Resolve(const QString& text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const std::optional<QUrl> secure = WebAddress(QStringLiteral("https"), trimmed);
    if (!secure)
        return std::nullopt;
    QUrl plain = *secure;
    plain.setScheme(QStringLiteral("http"));
    if (m_rule(secure->host()))
        return Resolution{plain.toString(QUrl::FullyEncoded), QString()};
    return Resolution{secure->toString(QUrl::FullyEncoded), plain.toString(QUrl::FullyEncoded)};
}

} // namespace qzo
