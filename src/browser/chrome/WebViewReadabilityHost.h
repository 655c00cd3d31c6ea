/*
 * Exposes the reading settings' page changes as awaitable calls on one web view. Colour, font,
 * reading-style and zoom changes return coroutine tasks, so a caller can wait for each of them,
 * while the load mask is handled synchronously: beginning one returns an integer key, and hiding
 * takes a key.
 */
#pragma once

#include "browser/chrome/IPageReadabilityHost.h"

#include <QPointer>

namespace qzo {

class WebViewControl;

// The page restyling of the reading settings, done by the web view host's page manipulators.
class WebViewReadabilityHost : public IPageReadabilityHost
{
public:
    explicit WebViewReadabilityHost(WebViewControl* webView);

    QCoro::Task<> ResetColors(bool blocking) override;
    QCoro::Task<> ChangeColor(Color foreground, Color background, bool blocking) override;
    QCoro::Task<> ChangeAdvancedColorMappings(QList<ColorRangeMapping> rules, bool blocking) override;
    QCoro::Task<> UpdateTextSelectionAppearance(bool useCustomColors, Color foreground, Color background) override;
    QCoro::Task<> ResetFontFamily() override;
    QCoro::Task<> ChangeFontFamily(QString family) override;
    QCoro::Task<> SetItalicReading(bool on) override;
    QCoro::Task<> SetBoldReading(bool on) override;
    QCoro::Task<> SetBioniqReading(bool on) override;
    QCoro::Task<> SetNormalReading() override;
    QCoro::Task<> Zoom(double factor) override;
    int BeginReadabilityLoadMask() override;
    void HideReadabilityLoadMask(int key) override;
    int CurrentReadabilityLoadMaskKey() const override;

private:
    // Not owned: the QPointer turns null when the control is destroyed, so test it before use.
    QPointer<WebViewControl> m_webView;
};

}  // namespace qzo
