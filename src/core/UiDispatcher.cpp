/*
 * Wraps an action in a heap object, moves that to the context's thread and posts it an event, so
 * that thread's event loop runs the action.
 */
#include "core/UiDispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace qzo {

namespace {

const QEvent::Type PostedActionEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Lives for one posted action on the context's thread and deletes itself after running it.
class PostedAction : public QObject
{
public:
    PostedAction(QObject* context, std::function<void()> action)
        : m_context(context)
        , m_action(std::move(action))
    {
        // An object can only be pushed from its current thread, so this happens here, on the
        // posting thread, before the event is posted.
        moveToThread(context->thread());
    }

    bool event(QEvent* event) override
    {
        if (event->type() != PostedActionEvent)
            return QObject::event(event);
        if (m_context)
            m_action();
        // Deferred because the object is still handling its own event.
        deleteLater();
        return true;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_action;
};

} // namespace

void UiDispatcher::Post(QObject* context, std::function<void()> action, UiPriority priority)
{
    auto* posted = new PostedAction(context, std::move(action));
    QCoreApplication::postEvent(posted, new QEvent(PostedActionEvent), static_cast<int>(priority));
}

} // namespace qzo
