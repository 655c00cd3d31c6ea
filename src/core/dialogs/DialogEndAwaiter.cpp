/*
 * Suspends a coroutine until a dialog finishes or is destroyed. Both signals lead to End, which
 * records the first report and queues the resumption on the application object.
 */
#include "core/dialogs/DialogEndAwaiter.h"

#include <QCoreApplication>
#include <QDialog>

#include <utility>

namespace qzo {

DialogEndAwaiter::DialogEndAwaiter(QDialog* dialog)
    : m_dialog(dialog)
{
}

void DialogEndAwaiter::await_suspend(std::coroutine_handle<> waiting)
{
    m_state->Waiting = waiting;
    const std::shared_ptr<State> state = m_state;
    m_state->Finished = QObject::connect(m_dialog.data(), &QDialog::finished, m_dialog.data(),
                                         [state](int result) { End(state, result); });
    // The application is the context here because it outlives the dialog being destroyed.
    m_state->Destroyed = QObject::connect(m_dialog.data(), &QObject::destroyed, QCoreApplication::instance(),
                                          [state] { End(state, std::nullopt); });
}

std::optional<int> DialogEndAwaiter::await_resume() const
{
    // Also empty when the dialog was already gone and the coroutine never suspended.
    return m_state->Result;
}

void DialogEndAwaiter::End(const std::shared_ptr<State>& state, std::optional<int> result)
{
    // The first report wins: finished with 1, then destroyed, leaves the result at 1.
    if (state->Ended)
        return;
    state->Ended = true;
    state->Result = result;
    QObject::disconnect(state->Finished);
    QObject::disconnect(state->Destroyed);
    // Resumed on a later turn: not inside the dialog's own call that ended it, nor in its destructor.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state] {
            if (const std::coroutine_handle<> waiting = std::exchange(state->Waiting, {}))
                waiting.resume();
        },
        Qt::QueuedConnection);
}

} // namespace qzo
