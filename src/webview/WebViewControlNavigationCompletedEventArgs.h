#pragma once

#include <QMetaType>
#include <QString>

namespace qzo {

// Argument of WebViewControl::NavigationCompleted.
struct WebViewControlNavigationCompletedEventArgs
{
    bool IsSuccess = false;
    // The address the finished load was for.
    QString Address;
    // A failed load that got no answer from the server: the connection, its TLS handshake or
    // the server's certificate failed (not a name lookup, not an HTTP error status).
    bool IsConnectionFailure = false;
};

} // namespace qzo

Q_DECLARE_METATYPE(qzo::WebViewControlNavigationCompletedEventArgs)
