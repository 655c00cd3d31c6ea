#pragma once

#include <QMetaObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <optional>

class QDialog;

namespace qzo {

// co_await DialogEndAwaiter(dialog): waits until the dialog has finished and gives its result, or
// none when the dialog went (or was gone) before it finished. The waiting coroutine resumes once,
// from the event loop, however often the dialog reports its end: what the dialog's connections
// hold is a share of the wait's own state, never the waiting coroutine's frame, so a report that
// comes after the coroutine went on (a second end, the dialog's destruction) finds nothing to
// resume. (QCoro's signal wait resumes through a queued call into the waiting frame: a dialog that
// finishes twice makes the second call run on the freed frame.)
class DialogEndAwaiter
{
public:
    explicit DialogEndAwaiter(QDialog* dialog);

    bool await_ready() const noexcept { return m_dialog.isNull(); }
    void await_suspend(std::coroutine_handle<> waiting);
    std::optional<int> await_resume() const;

private:
    struct State
    {
        std::coroutine_handle<> Waiting;
        std::optional<int> Result;
        bool Ended = false;
        QMetaObject::Connection Finished;
        QMetaObject::Connection Destroyed;
    };
    static void End(const std::shared_ptr<State>& state, std::optional<int> result);

    QPointer<QDialog> m_dialog;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace qzo
