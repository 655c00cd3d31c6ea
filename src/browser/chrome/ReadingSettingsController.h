#pragma once

#include "core/SettingsEnums.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

namespace qzo {

class AppConfig;
class AsyncLock;
class IPageReadabilityHost;
class NavigationBar;
class ReadingSettingsApplier;
class ToastPresenter;

// The window's reading-setting changes: colour, font, weight and read mode (stored, applied to the
// page and confirmed by a toast), their cycles, the page zoom steps, the application zoom steps and
// the application scale. The window supplies what only it can do through the hooks below.
class ReadingSettingsController : public QObject
{
public:
    ReadingSettingsController(AppConfig& settings, IPageReadabilityHost& host, ToastPresenter& toast,
                              NavigationBar* menu, AsyncLock* colorLock = nullptr, QObject* parent = nullptr);

    // Hooks of the window; each may stay empty.
    std::function<void()> RefreshReadingModeAppearance;
    std::function<void()> RefreshSettingsSection;           // the open settings panel's section
    std::function<QCoro::Task<>(ReadModes)> ApplyReadMode;  // enters or leaves a reading presentation
    std::function<void()> ReadingSwitchedOff;               // the read mode was set to Default
    std::function<QSizeF()> AvailableSize;                  // the window's size for the scale limit
    std::function<void(double)> AppScaleApplied;            // the chrome takes the new scale
    std::function<void(double, double)> AppZoomApplied;    // old and new application zoom
    std::function<bool()> ShowsPdfViewer;                   // the engine's PDF viewer shows the page

    ReadingSettingsApplier& Applier() { return *m_applier; }

    // Answers the toast's number (ToastPresenter::ToastEnded).
    quint64 ShowToastMessage(const QString& text, int durationMs, bool progress = false);
    void CancelAndHideToast();

    // Colour scheme: chrome and toast follow at once, the page is restyled in the background.
    void OnAccessibilityColorChange(std::optional<QString> schemeName);
    void ApplyColorSchemeChrome();
    QCoro::Task<> OnAccessibilityFontFamilyChange(std::optional<QString> family);
    QCoro::Task<> OnAccessibilityWeightChange(ViewerWeights weight);
    QCoro::Task<> OnAccessibilityReadModeChange(ReadModes mode);

    QCoro::Task<> CycleColor(bool reverse);
    QCoro::Task<> CycleTypeface(bool reverse);
    QCoro::Task<> CycleWeight(bool reverse);
    QCoro::Task<> CycleReadMode(bool reverse);

    void ClampConfiguredPageZoom();
    QCoro::Task<> InitializeZoom();
    QCoro::Task<> IncreaseZoom();
    QCoro::Task<> DecreaseZoom();

    double AppZoom() const { return m_appZoom; }
    void IncreaseAppZoom();
    void DecreaseAppZoom();

    // Limits the scale to the window's size, stores it and hands it to the chrome.
    void ApplyAppScale(double scale);
    // After a size change: a scale above the new limit is brought down.
    void OnAvailableSizeChanged();

    // The reading-setting callbacks of the settings panel.
    void UpdatedColor();
    void UpdatedFont();
    void UpdatedMode();
    void UpdatedWeight();
    void UpdatedUIScale();

private:
    QCoro::Task<> StepZoom(bool increase);
    void StepAppZoom(bool increase);
    QSizeF CurrentAvailableSize() const;

    AppConfig& m_settings;
    IPageReadabilityHost& m_host;
    ToastPresenter& m_toast;
    NavigationBar* m_menu = nullptr;
    ReadingSettingsApplier* m_applier = nullptr;
    double m_appZoom = 1.0;
};

}  // namespace qzo
