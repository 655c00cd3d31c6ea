#pragma once

#include <QMetaType>

namespace qzo {

// Argument of WebViewControl::CursorStateChanged; the position is in the host's coordinates.
struct WebCursorStateChangedEventArgs
{
    bool IsInside = false;
    bool IsText = false;
    bool IsLink = false;
    double X = 0.0;
    double Y = 0.0;
};

} // namespace qzo

Q_DECLARE_METATYPE(qzo::WebCursorStateChangedEventArgs)
