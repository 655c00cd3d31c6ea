#pragma once

#include "reading/IReadingClock.h"
#include "webview/manipulators/ScriptManipulator.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qzo {

class ISingleWordView;

// The Focus reader: shows a text one word at a time at an adjustable pace. Words advance on a
// short periodic tick with elapsed-time accounting, so a speed change applies at the next tick
// and a late tick catches up (at most 64 ms worth of words). Needs nothing in the page.
class SingleWordManipulator final : public ScriptManipulator
{
public:
    static constexpr int MaximumWordLength = 28;
    static constexpr int MinimumSpeedLevel = 1;
    static constexpr int MaximumSpeedLevel = 30;
    static constexpr int DefaultSpeedLevel = 10;
    static constexpr std::chrono::milliseconds WordTimerInterval{8};
    static constexpr std::chrono::milliseconds ManualNavigationResumeDelay{300};
    static constexpr std::chrono::milliseconds StartStopRepeatWindow{80};

    SingleWordManipulator(IWebView2Handler& handler, ISingleWordView& overlay, IReadingClock& clock);
    ~SingleWordManipulator() override;

    std::optional<QString> GetScript() const override { return QString(); }

    void SetText(const QString& text);

    void WordStart();
    void WordStop();
    void WordStartStop();
    void WordBack();
    void AdvanceToNextWord(bool resetTiming);
    void PauseForManualNavigation();
    void WordPageBack();
    void WordPageForward();
    void WordSpeechIncrease();
    void WordSpeechDecrease();

    int SpeedLevel() const { return m_speedLevel; }
    void SetSpeedLevel(int level);

    // Stops both timers; the words stay.
    void Dispose();

    static double CalculateIntervalMilliseconds(int level);
    static QStringList SplitOversizedToken(const QString& token);

    const QStringList& Words() const { return m_words; }
    const QList<int>& SegmentStarts() const { return m_segmentStarts; }
    int CurrentIndex() const { return m_currentIndex; }
    bool IsRunning() const { return m_running; }
    // The automatic advance is suspended after a manual step.
    bool IsPausedForManualNavigation() const;

private:
    void ShowWord(const QString& word);
    void ShowCurrentWord();
    void SetCurrentWordIndex(int index, bool resetTiming);
    int GetCurrentSegmentIndex() const;
    void EnsureTimer();
    void StopWordTimer();
    void StopResumeTimer();
    void OnWordTimerTick();
    void OnManualNavigationResumeTimerTick();

    ISingleWordView& m_overlay;
    IReadingClock& m_clock;
    QStringList m_words;
    QList<int> m_segmentStarts;
    int m_currentIndex = 0;
    int m_speedLevel = DefaultSpeedLevel;
    bool m_running = false;
    double m_accumulatedMilliseconds = 0;
    IReadingClock::TimePoint m_lastTickReference;
    std::optional<IReadingClock::TimePoint> m_lastToggle;
    std::unique_ptr<IReadingTimer> m_wordTimer;
    std::unique_ptr<IReadingTimer> m_resumeTimer;
};

} // namespace qzo
