#pragma once

#include "reading/ReadingTextSources.h"
#include "webview/IReadingSession.h"

#include "core/models/ReadingTextContent.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace qzo {

class IHostClock;
class IReadingClock;
class IReadingSessionHost;
class IReadingTextPage;
class LineManipulator;
class LineOverlayControl;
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
    void UpdateWebViewVisibilityForReading() override {}
    void HideReadingPresentationImmediately() override;
    void CloseReadingTabOverlayWindow() override {}
    void UpdateReadingTabWindowBounds() override {}
    void UpdateReadingSelectionCache(const QString& text) override { m_texts.UpdateReadingSelectionCache(text); }
    void SetUseApplicationCursor(bool use) override;

    int ActiveReadingMode() const override { return m_activeMode; }
    bool IsReadingOverviewShown() const override { return false; }
    bool IsOriginalViewIndicatorShown() const override { return false; }
    bool IsReadingTabBarVisible() const override { return false; }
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
    void OnBackClick();
    void OnForwardClick();
    void OnPlayPauseClick();
    void OnUpClick();
    void OnDownClick();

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
    SimplifyManipulator* CleanDriver() const { return m_cleanDriver.get(); }
    ReadingTextSources& TextSources() { return m_texts; }

    void StopActiveReadingDisplays();
    void SetActiveReadingMode(int mode);

Q_SIGNALS:
    void MediaControlVisibilityChanged(bool wanted);
    void ReadingModeRestoredAfterNavigation(int mode);
    void ReadingModeSpeedChanged(int wordSpeedLevel, double lineSpeedFactor);

private:
    void LeaveReading();
    void PresentText(int mode, const ReadingTextContent& content, bool autoStart);
    void ShowReadingTab();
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
};

} // namespace qzo
