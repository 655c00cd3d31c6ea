#pragma once

#include <QMetaType>

namespace qzo {

// What lies under the pointer in the page, as the cursor tracker reports it; positions and the
// viewport size are CSS pixels of the page's viewport (the size at least 1).
struct CursorHoverChangedEventArgs
{
    bool IsText = false;
    bool IsLink = false;
    bool IsInside = false;
    double X = 0.0;
    double Y = 0.0;
    double ViewportWidth = 1.0;
    double ViewportHeight = 1.0;
};

} // namespace qzo

Q_DECLARE_METATYPE(qzo::CursorHoverChangedEventArgs)
