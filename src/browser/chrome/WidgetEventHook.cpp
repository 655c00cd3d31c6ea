/*
 * Passes the events of watched objects to a stored function whose true result stops delivery;
 * without a function they pass through.
 */
#include "browser/chrome/WidgetEventHook.h"

namespace qzo {

WidgetEventHook::WidgetEventHook(QObject* parent, Handler handler)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

void WidgetEventHook::Watch(QObject* watched)
{
    watched->installEventFilter(this);
}

bool WidgetEventHook::eventFilter(QObject* watched, QEvent* event)
{
    return m_handler && m_handler(watched, event);
}

} // namespace qzo
