#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace qzo {

class WebViewControl;
struct WebViewControlNavigationCompletedEventArgs;

// Opens a host that was typed without a scheme over http, once, when its https address could
// not be reached: the connection or its TLS handshake failed. An answer from the server (an
// error status included) and a failed name lookup leave the page as it is.
class SecureConnectionFallback : public QObject
{
public:
    explicit SecureConnectionFallback(WebViewControl& host, QObject* parent = nullptr);

    // Called before the navigation to `secureAddress` starts; an empty fallback forgets any
    // earlier one.
    void Expect(const QString& secureAddress, const QString& fallbackAddress);
    bool IsExpecting() const { return m_pending.has_value(); }

private:
    void OnNavigationCompleted(const WebViewControlNavigationCompletedEventArgs& args);

    struct Pending
    {
        QString SecureAddress;
        QString FallbackAddress;
    };
    WebViewControl& m_host;
    std::optional<Pending> m_pending;
};

} // namespace qzo
