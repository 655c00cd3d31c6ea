#pragma once

#include <QString>

namespace qzo {

// A per-page listener that looks at every page message before the window does.
// It acts only on messages with its own prefix and must not consume any.
class IPageMessageReceiver
{
public:
    virtual ~IPageMessageReceiver() = default;
    virtual void OnJavascriptMessage(const QString& message) = 0;
};

} // namespace qzo
