#pragma once

#include "reading/ReadingTextSources.h"
#include "webview/IReadingSession.h"

#include "core/models/ReadingTextContent.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <memory>
#include <optional>

namespace qzo {

class IHostClock;
class IReadingClock;
class IReadingSessionHost;
class IReadingTextPage;
class LineManipulator;
class LineOverlayControl;
class ReadingTabOverlayWindow;
class SimplifyManipulator;
class SimplifyOverlayControl;
class SingleWordManipulator;
class SingleWordOverlayControl;

// The reading session of one web view host: opens Clean, Focus and Marquee on the selection or
// the page text, steers them from keys and the transport bar, and reopens the active mode after
// a navigation. Late work is recognised by two generations: the open generation (raised for every
// new page) and the restore generation (raised whenever a mode is kept for a navigation).
// UI thread only.
class ReadingSession : public QObject, public IReadingSession
{
    Q_OBJECT

public:
    static constexpr int NoMode = 0;
    static constexpr int CleanMode = 1;
    static constexpr int FocusMode = 2;
    static constexpr int MarqueeMode = 3;
    static constexpr int MinimumWordSpeedLevel = 1;
    static constexpr int MaximumWordSpeedLevel = 30;
    static constexpr double MaximumLineSpeedFactor = 100.0;
    static constexpr std::chrono::milliseconds RestoreDelay{250};
    static constexpr std::chrono::milliseconds TabAutoHideDelay{3000};
    static constexpr std::chrono::milliseconds OriginalViewIndicatorDuration{3000};
    static constexpr std::chrono::milliseconds EscapeCloseDelay{500};
    static constexpr double OffsetChangeThreshold = 0.5;

    enum ReadingTabIndex
    {
        OriginalTab = 0,
        ReadingTab = 1,
        CloseTab = 2,
    };

    // A restore's claim: when On, the restore holds only while its generation is the latest.
    struct RestoreCheck
    {
        bool On = false;
        int Generation = 0;
    };

    // The overlays must outlive the session or be its host's children, destroyed with it.
    ReadingSession(IReadingSessionHost& host, IReadingTextPage& page, IHostClock& hostClock,
        IReadingClock& readingClock, SingleWordOverlayControl& word, LineOverlayControl& line,
        SimplifyOverlayControl& clean, QObject* parent = nullptr);
    ~ReadingSession() override;

    // Host side.
    void SuppressReadingModeForNativeDocument() override;
    void PreserveActiveReadingModeForNavigation() override;
    void ForgetPreservedReadingMode() override { m_preservedMode = NoMode; }
    void RestoreReadingModeAfterNavigation(const QString& address) override;
    void RaiseReadingDisplayGeneration() override { ++m_openGeneration; }
    void ResetForNewPage() override;
    void UpdateWebViewVisibilityForReading() override;
    void HideReadingPresentationImmediately() override;
    void CloseReadingTabOverlayWindow() override;
    void UpdateReadingTabWindowBounds() override { UpdateReadingTabOverlayBounds(); }
    void UpdateReadingSelectionCache(const QString& text) override { m_texts.UpdateReadingSelectionCache(text); }
    void SetUseApplicationCursor(bool use) override;
    bool IsReadingOverlayPointerSource(const QObject* source) const override;

    int ActiveReadingMode() const override { return m_activeMode; }
    bool IsReadingOverviewShown() const override { return false; }
    bool IsOriginalViewIndicatorShown() const override { return m_indicatorShown; }
    bool IsReadingTabBarVisible() const override { return m_tabBarVisible; }
    bool IsReadingOverviewOverlayVisible() const override { return false; }
    bool IsFocusOverlayVisible() const override;
    bool IsMarqueeOverlayVisible() const override;
    bool IsCleanOverlayVisible() const override;

    // Window side.
    QCoro::Task<> Flatten() override;
    QCoro::Task<> DisplaySingleWordPerPageWithControls() override;
    QCoro::Task<> DisplayAsSingleLineWithControls() override;
    QCoro::Task<bool> StopReadingModes() override;
    QCoro::Task<> SnapshotSelectionForReadingAsync() override;
    void RestoreOriginalDocumentStructure() override;
    bool IsMediaControlActive() const override;
    bool HandleMediaKey(int key) override;
    bool HandleMediaKeyUp(int key) override;
    void SetReadingModeSpeeds(int wordSpeedLevel, double lineSpeedFactor) override;
    void CancelSpeechAction() override;
    void UpdateReadingModeAppearance(const QColor& foreground, const QColor& background, double sizeFactor,
        const std::optional<QString>& fontFamily, ViewerWeights weight) override;

    // The media control bar.
    void OnBackClick() override;
    void OnForwardClick() override;
    void OnPlayPauseClick() override;
    void OnUpClick() override;
    void OnDownClick() override;

    // Reading tabs and the original-view indicator (ReadingSessionTabs.cpp).
    bool RequestCloseReadingTabFromEscape() override;
    void ShowOriginalReadingModeIndicator(const QString& title) override;
    void HideReadingModeSwitchOverlay() override;
    void SetReadingModeSwitchOverlaySuppressed(bool suppressed) override;
    void SetReadingTabExternalTopOffset(double externalTopOffset, double tabBarTopMargin) override;
    void UpdateReadingTabOverlayScale(double scale) override;
    void ShowReadingSessionTabs(const QString& title);
    void ShowOriginalTab();
    void ShowReadingTab();
    QCoro::Task<> CloseReadingTabAsync();
    QCoro::Task<> CloseReadingTabFromEscapeAsync();
    void HideOriginalReadingModeIndicator(bool restoreNativeInteraction);
    void UpdateReadingTabOverlayBounds();
    // The reading tab's click and the close tab's click, from the tab window.
    void OnReadingTabClicked();
    void OnCloseTabClicked();
    // The tabs as the tab window shows them.
    double ReadingTabScale() const { return m_tabScale; }
    double SimplifyTopInset() const { return m_cleanTopInset; }
    ReadingTabOverlayWindow* TabOverlayWindow() const;

    // Opening.
    QCoro::Task<> OpenReadModeOrOverviewAsync(int mode);
    QCoro::Task<> OpenFullPageReadingModeAsync(int mode, bool useRetries, QString expectedAddress, RestoreCheck check);
    QCoro::Task<> OpenReadingTextAsync(int mode, QString text, bool autoStart, int generation);
    QCoro::Task<> OpenReadingTextContentAsync(int mode, ReadingTextContent content, bool autoStart, int generation);
    QCoro::Task<> OpenSimplifiedOverlayLinkAsync(QString address);
    static QString GetReadingModeTabTitle(int mode);

    // Restoration.
    QCoro::Task<> RestoreReadingModeAfterNavigationAsync(QString address, int mode, int generation);
    bool IsReadingModeNavigationRestoreStillCurrent(const QString& expectedAddress, RestoreCheck check) const;

    // State (read by the host's watchdogs and by tests).
    int ReadingOpenGeneration() const { return m_openGeneration; }
    int RestoreGeneration() const { return m_restoreGeneration; }
    int PreservedMode() const { return m_preservedMode; }
    int WordSpeedLevel() const { return m_wordSpeedLevel; }
    double LineSpeedFactor() const { return m_lineSpeedFactor; }
    bool IsReadingViewSelected() const { return m_readingViewSelected; }
    SingleWordManipulator* WordReader() const { return m_wordReader.get(); }
    LineManipulator* LineReader() const { return m_lineReader.get(); }

    void StopActiveReadingDisplays();
    void SetActiveReadingMode(int mode);

Q_SIGNALS:
    void MediaControlVisibilityChanged(bool wanted);
    void NextReadingModeRequested();
    void ReadingModeEscapeCloseRequested();
    void ReadingModeRestoredAfterNavigation(int mode);
    void ReadingModeSpeedChanged(int wordSpeedLevel, double lineSpeedFactor);

private:
    // closeTabWindow: the tab window is closed at once rather than updated (the page goes away).
    void LeaveReading(bool closeTabWindow);
    // The controls the session lays over the page (a pointer over any of them is the session's).
    QList<const QWidget*> ReadingControls() const;
    void PresentText(int mode, const ReadingTextContent& content, bool autoStart);
    void ShowActiveOverlayOnly();
    void HideReadingOverlays();
    void HideTabBar();
    void SetTabBarShown(const QString& title);
    void UpdateReadingTabOverlayVisibility();
    void EnsureReadingTabOverlayWindow();
    void UpdateSimplifyOverlayTopInset();
    void SetSimplifyTopInset(double inset);
    QSizeF ReadingTabBarSize() const;
    void RestartAutoHideTimer();
    void StopAutoHideTimer();
    void StartIndicatorTimer();
    void StopIndicatorTimer();
    bool IsOpeningCurrent(const QPointer<ReadingSession>& self, int generation) const;
    bool HandleFocusKey(int key);
    bool HandleMarqueeKey(int key);
    bool HandleCleanKey(int key);
    void IncreaseSingleWordSpeed();
    void DecreaseSingleWordSpeed();
    void ChangeLineSpeed(double delta);
    void ReportSpeeds();

    IReadingSessionHost& m_host;
    IHostClock& m_hostClock;
    IReadingClock& m_readingClock;
    SingleWordOverlayControl& m_wordOverlay;
    LineOverlayControl& m_lineOverlay;
    SimplifyOverlayControl& m_cleanOverlay;
    ReadingTextSources m_texts;

    int m_activeMode = NoMode;
    bool m_readingViewSelected = true;
    int m_openGeneration = 0;
    int m_wordSpeedLevel = 10;
    double m_lineSpeedFactor = 1.0;
    int m_preservedMode = NoMode;
    int m_restoreGeneration = 0;
    // Shared so that an opening awaiting a driver's script keeps it alive when a newer opening replaces it.
    std::shared_ptr<SingleWordManipulator> m_wordReader;
    std::shared_ptr<LineManipulator> m_lineReader;
    std::shared_ptr<SimplifyManipulator> m_cleanDriver;

    // Reading tabs.
    bool m_indicatorShown = false;
    bool m_escapeClosePending = false;
    bool m_switchOverlaySuppressed = false;
    bool m_tabBarVisible = false;
    QString m_tabTexts[3];
    double m_externalTopOffset = 0;
    double m_tabBarTopMargin = 0;
    double m_tabScale = 1.0;
    double m_cleanTopInset = 0;
    QPointer<ReadingTabOverlayWindow> m_tabWindow;
    // A timer is stopped by moving its generation on: a tick of an older generation does nothing.
    int m_autoHideGeneration = 0;
    int m_indicatorGeneration = 0;
};

} // namespace qzo
