#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace qzo {

// Where an address typed without a scheme is opened: a host on this machine or in a private
// network, and a name of one label, over http (such servers rarely speak TLS); any other host
// over https, with its http form to try once when no secure connection can be made.
class SchemelessAddressPolicy
{
public:
    // Tells whether a host (a name, or an IP address without brackets) is opened over http.
    using PlainHttpHostRule = std::function<bool(const QString& host)>;

    struct Resolution
    {
        QString Address;
        // The http form of an https address, to open when the secure connection fails; empty
        // when the address is opened over http already.
        QString InsecureFallbackAddress;
    };

    // With IsPlainHttpHost as the rule.
    SchemelessAddressPolicy();
    explicit SchemelessAddressPolicy(PlainHttpHostRule rule);

    // The address for a text that names a host without a scheme ("localhost:8080/a",
    // "example.org"); none when no valid web address comes of it.
    std::optional<Resolution> Resolve(const QString& text) const;

    // localhost (and names under it), 127.0.0.0/8, ::1, the private ranges 10/8, 172.16/12,
    // 192.168/16, fc00::/7 and fe80::/10, and names without a dot.
    static bool IsPlainHttpHost(const QString& host);

private:
    PlainHttpHostRule m_rule;
};

} // namespace qzo
