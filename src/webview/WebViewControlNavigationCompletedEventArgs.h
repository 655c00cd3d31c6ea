#pragma once

#include <QMetaType>

namespace qzo {

// Argument of WebViewControl::NavigationCompleted.
struct WebViewControlNavigationCompletedEventArgs
{
    bool IsSuccess = false;
};

} // namespace qzo

Q_DECLARE_METATYPE(qzo::WebViewControlNavigationCompletedEventArgs)
