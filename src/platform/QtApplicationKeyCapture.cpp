/*
 * Offers the application's key events to registered listeners before they reach their target.
 * Adding and removing listeners also installs and removes the event filter, which copies each key
 * into a CapturedKey and passes it round in order of registration. The first listener to take a
 * key ends the round and keeps the event from its target.
 */
#include "platform/QtApplicationKeyCapture.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace qzo {

QtApplicationKeyCapture::QtApplicationKeyCapture(QObject* parent)
    : QObject(parent)
{
}

QtApplicationKeyCapture::~QtApplicationKeyCapture()
{
    // An empty list makes the update below take the filter off the application.
    m_listeners.clear();
    UpdateInstallation();
}

void QtApplicationKeyCapture::AddListener(IKeyCaptureListener& listener)
{
    // A listener added twice is still called once per key, and one removal is enough to drop it.
    if (!m_listeners.contains(&listener))
        m_listeners.append(&listener);
    UpdateInstallation();
}

void QtApplicationKeyCapture::RemoveListener(IKeyCaptureListener& listener)
{
    m_listeners.removeAll(&listener);
    UpdateInstallation();
}

void QtApplicationKeyCapture::UpdateInstallation()
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object nothing is installed, and a later change to the listeners
    // tries again.
    const bool wanted = application && !m_listeners.isEmpty();
    if (wanted == m_installed)
        return;
    if (wanted)
        application->installEventFilter(this);
    else if (application)
        application->removeEventFilter(this);
    m_installed = wanted;
}

bool QtApplicationKeyCapture::eventFilter(QObject* watched, QEvent* event)
{
    CapturedKey::Phase phase;
    switch (event->type()) {
    case QEvent::KeyPress:
        phase = CapturedKey::Phase::Press;
        break;
    case QEvent::KeyRelease:
        phase = CapturedKey::Phase::Release;
        break;
    case QEvent::ShortcutOverride:
        phase = CapturedKey::Phase::ShortcutOverride;
        break;
    default:
        return false;
    }
    // A key sent on by a listener's own work (a widget forwarding it) is not captured twice.
    if (m_dispatching)
        return false;
    // The cast holds because the three event types let through above are all delivered as
    // QKeyEvent.
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    CapturedKey key;
    key.Stage = phase;
    key.QtKey = keyEvent->key();
    key.Modifiers = keyEvent->modifiers();
    key.AutoRepeat = keyEvent->isAutoRepeat();
    key.NativeScanCode = keyEvent->nativeScanCode();
    key.NativeVirtualKey = keyEvent->nativeVirtualKey();
    key.Text = keyEvent->text();
    key.Target = watched;

    m_dispatching = true;
    bool taken = false;
    // A listener may remove itself while it runs: walk a copy.
    const QList<IKeyCaptureListener*> listeners = m_listeners;
    for (IKeyCaptureListener* listener : listeners) {
        // An earlier listener may have removed this one during the round, and its pointer in the
        // copy may no longer be valid.
        if (!m_listeners.contains(listener))
            continue;
        if (listener->OnCapturedKey(key)) {
            taken = true;
            break;
        }
    }
    m_dispatching = false;
    if (taken && phase == CapturedKey::Phase::ShortcutOverride) {
        // Accepting the override delivers the key as a plain press, which the listener takes then.
        event->accept();
    }
    return taken;
}

} // namespace qzo
