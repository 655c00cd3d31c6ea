/*
 * Each engine maps to a host and to a path that ends in its query key. The home address uses the
 * host alone, while the search address joins both and appends the text encoded by
 * EscapeDataString, which does not depend on the engine.
 */
#include "core/search/SearchEngineUtilities.h"

namespace qzo {

namespace {

struct EngineAddresses
{
    // Both pointers refer to string literals, so the struct can be returned and copied freely.
    const char16_t* Host;
    const char16_t* SearchPath;  // path and query key, up to and including "="
};

// The hosts of the engines' public web pages (for Brave and Yahoo the host of their search pages).
EngineAddresses AddressesOf(SearchEngines engine)
{
    switch (engine) {
    case SearchEngines::Google:
        return {u"www.google.com", u"/search?q="};
    case SearchEngines::Bing:
        return {u"www.bing.com", u"/search?q="};
    case SearchEngines::Startpage:
        return {u"www.startpage.com", u"/sp/search?query="};
    case SearchEngines::Brave:
        return {u"search.brave.com", u"/search?q="};
    case SearchEngines::Ecosia:
        return {u"www.ecosia.org", u"/search?q="};
    case SearchEngines::Yahoo:
        return {u"search.yahoo.com", u"/search?p="};
    case SearchEngines::DuckDuckGo:
    default:
        return {u"duckduckgo.com", u"/?q="};
    }
}

} // namespace

QString SearchEngineUtilities::GetHomeUrl(SearchEngines engine)
{
    return QStringLiteral("https://") + QString::fromUtf16(AddressesOf(engine).Host) + u'/';
}

QString SearchEngineUtilities::BuildSearchUrl(SearchEngines engine, const QString& text)
{
    // For DuckDuckGo and the text "a b" the part after the host is "/?q=a%20b".
    const EngineAddresses addresses = AddressesOf(engine);
    return QStringLiteral("https://") + QString::fromUtf16(addresses.Host) + QString::fromUtf16(addresses.SearchPath)
        + EscapeDataString(text);
}

QString SearchEngineUtilities::EscapeDataString(const QString& text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString escaped;
    // Worst case: every byte turns into three characters.
    escaped.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        // char may be signed; without the conversion a byte such as C3 could give a negative index
        // into hex. As unsigned it splits into 12 and 3 and is written as %C3.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            escaped.append(QChar(byte));
        } else {
            escaped.append(u'%');
            escaped.append(QChar(hex[byte >> 4]));
            escaped.append(QChar(hex[byte & 0x0F]));
        }
    }
    return escaped;
}

} // namespace qzo
