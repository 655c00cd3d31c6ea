#include "browser/SecureConnectionFallback.h"

#include "webview/WebViewControl.h"

#include <QUrl>

namespace qzo {

namespace {

bool IsSameAddress(const QString& a, const QString& b)
{
    return QUrl(a).adjusted(QUrl::NormalizePathSegments) == QUrl(b).adjusted(QUrl::NormalizePathSegments);
}

} // namespace

SecureConnectionFallback::SecureConnectionFallback(WebViewControl& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
    connect(&m_host, &WebViewControl::NavigationCompleted, this, &SecureConnectionFallback::OnNavigationCompleted);
}

void SecureConnectionFallback::Expect(const QString& secureAddress, const QString& fallbackAddress)
{
    if (secureAddress.isEmpty() || fallbackAddress.isEmpty())
        m_pending.reset();
    else
        m_pending = Pending{secureAddress, fallbackAddress};
}

void SecureConnectionFallback::OnNavigationCompleted(const WebViewControlNavigationCompletedEventArgs& args)
{
    if (!m_pending)
        return;
    // The end of the page before it (stopped by the new navigation) is not the answer awaited.
    if (!args.IsSuccess && !IsSameAddress(args.Address, m_pending->SecureAddress))
        return;
    const Pending pending = *std::exchange(m_pending, std::nullopt);
    if (args.IsSuccess || !args.IsConnectionFailure || !IsSameAddress(args.Address, pending.SecureAddress))
        return;
    // The http address takes the failed one's place in the history, and the address bar shows it.
    m_host.RecordClientRoute(pending.FallbackAddress, true);
    m_host.RenderHTMLCore(pending.FallbackAddress, false, true);
}

} // namespace qzo
