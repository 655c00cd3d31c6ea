/*
 * Turns a set of pending keys into the visibility of one widget: beginning adds a key and starts
 * its timed release, and hiding removes one key or all and uncovers the page once none is left.
 */
#include "webview/ReadabilityLoadMask.h"

#include "webview/HostAwaiters.h"

#include <QWidget>

namespace qzo {

ReadabilityLoadMask::ReadabilityLoadMask(IHostClock& clock, QWidget* layer, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_layer(layer)
{
}

void ReadabilityLoadMask::SetReadabilityLoadMaskEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        m_pendingKeys.clear();
        HideReadabilityLoadMask();
    }
}

ReadabilityLoadMask::~ReadabilityLoadMask()
{
    m_waits.Abandon();
}

int ReadabilityLoadMask::BeginReadabilityLoadMask()
{
    // The counter is never reset; wrapping around is the only way a key comes back.
    const int key = static_cast<int>(static_cast<unsigned int>(m_keyCounter) + 1u);
    m_keyCounter = key;
    // While disabled, the caller still gets a fresh key, but it is not stored and no fallback
    // starts.
    if (!m_enabled)
        return key;
    m_pendingKeys.insert(key);
    SetLayerVisible(true);
    HideReadabilityLoadMaskFallbackAsync(key);
    return key;
}

void ReadabilityLoadMask::HideReadabilityLoadMask(std::optional<int> key)
{
    if (key)
        m_pendingKeys.remove(*key);
    else
        m_pendingKeys.clear();
    if (m_pendingKeys.isEmpty())
        SetLayerVisible(false);
}

QCoro::Task<> ReadabilityLoadMask::HideReadabilityLoadMaskFallbackAsync(int key)
{
    co_await AbandonableDelay{m_clock, FallbackTime, m_waits, this};
    // A key given back earlier is simply not found here, and other pending keys keep the layer up.
    HideReadabilityLoadMask(key);
}

bool ReadabilityLoadMask::IsShown() const
{
    return m_shown;
}

void ReadabilityLoadMask::SetLayerVisible(bool visible)
{
    if (m_layer)
        m_layer->setVisible(visible);
    if (m_shown == visible)
        return;
    // Two keys begun in a row emit the signal once.
    m_shown = visible;
    Q_EMIT VisibilityChanged(visible);
}

} // namespace qzo
