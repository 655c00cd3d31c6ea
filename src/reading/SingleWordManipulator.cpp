/*
 * Plays a text word by word: the text is cut into words, and a periodic timer collects elapsed
 * time and moves on once the interval for the current speed is used up. Word index, collected time
 * and the last clock reading are shared by playback and manual navigation, so whatever moves the
 * index or restarts playback must keep them in step. Running and ticking are separate states:
 * after a manual step the reader counts as running while its word timer rests until a second timer
 * restarts it. Reaching the end, stopping, or setting an empty text ends the run.
 */
#include "reading/SingleWordManipulator.h"

#include "reading/ISingleWordView.h"
#include "reading/ReadingTextSplitter.h"

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

constexpr double MaximumTickMilliseconds = 64;
constexpr double LongestIntervalMilliseconds = 560;
constexpr double ShortestIntervalMilliseconds = 32;
constexpr double IntervalRatio = 0.88;
constexpr int SpeedStep = 2;

} // namespace

SingleWordManipulator::SingleWordManipulator(IWebView2Handler& handler, ISingleWordView& overlay, IReadingClock& clock)
    : ScriptManipulator(handler)
    , m_overlay(overlay)
    , m_clock(clock)
    , m_lastTickReference(clock.Now())
{
}

SingleWordManipulator::~SingleWordManipulator() = default;

void SingleWordManipulator::SetText(const QString& text)
{
    m_words.clear();
    m_segmentStarts.clear();
    m_currentIndex = 0;
    m_accumulatedMilliseconds = 0;

    if (!text.trimmed().isEmpty()) {
        // Each line that yields pieces starts a segment, recorded as the index of its first word.
        // The lines "One two", an empty one and "Three" give three words and the starts 0 and 2.
        for (const QString& line : ReadingTextSplitter::SplitLines(text)) {
            const QStringList pieces = ReadingTextSplitter::SplitAtWhiteSpace(line);
            if (pieces.isEmpty())
                continue;
            m_segmentStarts.append(int(m_words.size()));
            for (const QString& piece : pieces)
                m_words.append(SplitOversizedToken(piece));
        }
    }

    if (!m_words.isEmpty()) {
        ShowWord(m_words.first());  // a running reader goes on from the first word
        return;
    }
    ShowWord(QString());
    m_running = false;
    StopWordTimer();
}

QStringList SingleWordManipulator::SplitOversizedToken(const QString& token)
{
    return ReadingTextSplitter::SplitOversizedToken(token, MaximumWordLength);
}

// Each level takes 0.88 of the time of the level below, within fixed limits. Level 1 and anything
// lower give 560 ms, level 10 about 177 ms. From level 24 on the formula falls below the minimum,
// so levels 24 to 30 all give 32 ms.
double SingleWordManipulator::CalculateIntervalMilliseconds(int level)
{
    const int exponent = level <= 0 ? 0 : std::min(level, MaximumSpeedLevel) - 1;
    const double interval = LongestIntervalMilliseconds * std::pow(IntervalRatio, exponent);
    return std::clamp(interval, ShortestIntervalMilliseconds, LongestIntervalMilliseconds);
}

void SingleWordManipulator::ShowWord(const QString& word)
{
    m_overlay.SetCurrentWord(word);
    m_overlay.UpdateDisplayedWord();
}

void SingleWordManipulator::ShowCurrentWord()
{
    // An index outside the list yields an empty word here rather than a failed access.
    ShowWord(m_words.value(m_currentIndex));
}

void SingleWordManipulator::SetCurrentWordIndex(int index, bool resetTiming)
{
    if (m_words.isEmpty())
        return;
    m_currentIndex = std::clamp(index, 0, int(m_words.size()) - 1);
    ShowCurrentWord();
    // A jump passes true, so the new word gets its full interval. The timer passes false to keep
    // the time left over from the previous word.
    if (resetTiming)
        m_accumulatedMilliseconds = 0;
    m_lastTickReference = m_clock.Now();
}

// Moves one word on, or ends the run when already on the last word. The last word thus stays up
// for its own interval before playback stops. Unlike WordBack, this does not pause for manual
// navigation; a caller that wants the pause has to ask for it.
void SingleWordManipulator::AdvanceToNextWord(bool resetTiming)
{
    if (m_words.isEmpty())
        return;
    const int last = int(m_words.size()) - 1;
    if (m_currentIndex < last) {
        SetCurrentWordIndex(m_currentIndex + 1, resetTiming);
        return;
    }
    m_currentIndex = last;  // the reader never wraps back to the first word
    ShowCurrentWord();
    m_running = false;
    StopWordTimer();
    m_accumulatedMilliseconds = 0;
}

void SingleWordManipulator::WordBack()
{
    if (m_words.isEmpty())
        return;
    m_currentIndex = std::max(m_currentIndex - 1, 0);
    ShowCurrentWord();
    PauseForManualNavigation();
}

// Holds automatic advance after a step by hand while m_running stays true. Steps at 0 and 200 ms
// let playback resume at about 500 ms, since the delay counts from the last one.
void SingleWordManipulator::PauseForManualNavigation()
{
    if (!m_running) {
        StopResumeTimer();
        return;
    }
    EnsureTimer();
    m_wordTimer->Stop();
    m_accumulatedMilliseconds = 0;
    m_lastTickReference = m_clock.Now();
    if (!m_resumeTimer) {
        m_resumeTimer = m_clock.CreateTimer(
            ManualNavigationResumeDelay, ReadingTimerKind::Coarse, [this] { OnManualNavigationResumeTimerTick(); });
    }
    m_resumeTimer->Stop();
    m_resumeTimer->Start();  // every further step moves the resumption later
}

bool SingleWordManipulator::IsPausedForManualNavigation() const
{
    return m_resumeTimer && m_resumeTimer->IsActive();
}

void SingleWordManipulator::OnManualNavigationResumeTimerTick()
{
    // Stopping the timer here makes it fire once per pause.
    StopResumeTimer();
    // The run may have ended during the pause, for instance by stepping past the last word, and
    // must not be revived.
    if (!m_running || m_words.isEmpty())
        return;
    EnsureTimer();
    m_accumulatedMilliseconds = 0;
    m_lastTickReference = m_clock.Now();
    m_wordTimer->Start();
}

// Finds the last segment starting at or before the current word; the starts ascend, so the search
// can stop at the first later one. With starts 0, 2 and 7, word 4 lies in segment 1.
int SingleWordManipulator::GetCurrentSegmentIndex() const
{
    int segment = 0;
    for (int i = 0; i < m_segmentStarts.size(); ++i) {
        if (m_segmentStarts[i] <= m_currentIndex)
            segment = i;
        else
            break;
    }
    return segment;
}

void SingleWordManipulator::WordPageBack()
{
    if (m_words.isEmpty() || m_segmentStarts.isEmpty())
        return;
    const int segment = GetCurrentSegmentIndex();
    const int start = m_segmentStarts[segment];
    // The first call returns to the start of the current segment, the next goes to the one before.
    // With starts 0, 2 and 7, word 4 leads to 2 and then to 0.
    const int target = m_currentIndex > start ? start : (segment > 0 ? m_segmentStarts[segment - 1] : 0);
    SetCurrentWordIndex(target, true);
}

void SingleWordManipulator::WordPageForward()
{
    if (m_words.isEmpty() || m_segmentStarts.isEmpty())
        return;
    const int segment = GetCurrentSegmentIndex();
    // In the last segment there is no next start, so the jump goes to the last word.
    const int target = segment + 1 < m_segmentStarts.size() ? m_segmentStarts[segment + 1] : int(m_words.size()) - 1;
    SetCurrentWordIndex(target, true);
}

// Starts or continues from the current word, not from the beginning. Started on the last word, the
// reader shows it for one interval and stops again.
void SingleWordManipulator::WordStart()
{
    if (m_words.isEmpty()) {
        ShowWord(QString());
        m_running = false;
        StopWordTimer();
        return;
    }
    m_currentIndex = std::clamp(m_currentIndex, 0, int(m_words.size()) - 1);
    ShowCurrentWord();
    m_running = true;
    // An explicit start replaces a pending resumption, which would otherwise reset the collected
    // time a moment later.
    StopResumeTimer();
    m_lastTickReference = m_clock.Now();  // time already spent on the word still counts
    EnsureTimer();
    m_wordTimer->Start();
}

// Index and collected time are kept, so a later WordStart continues within the same word.
void SingleWordManipulator::WordStop()
{
    m_running = false;
    StopResumeTimer();
    StopWordTimer();
}

void SingleWordManipulator::WordStartStop()
{
    const IReadingClock::TimePoint now = m_clock.Now();
    // Ignored calls do not move the reference, so the window counts from the last accepted toggle.
    // With calls at 0, 30, 60 and 90 ms, those at 0 and 90 take effect.
    if (m_lastToggle && now - *m_lastToggle <= StartStopRepeatWindow)
        return;
    m_lastToggle = now;
    if (m_running)
        WordStop();
    else
        WordStart();
}

void SingleWordManipulator::WordSpeechIncrease()
{
    // Steps of two are cut off at the limit, so level 29 goes to 30.
    m_speedLevel = std::min(m_speedLevel + SpeedStep, MaximumSpeedLevel);
    m_lastTickReference = m_clock.Now();
}

void SingleWordManipulator::WordSpeechDecrease()
{
    m_speedLevel = std::max(m_speedLevel - SpeedStep, MinimumSpeedLevel);
    m_lastTickReference = m_clock.Now();
}

void SingleWordManipulator::SetSpeedLevel(int level)
{
    m_speedLevel = std::clamp(level, MinimumSpeedLevel, MaximumSpeedLevel);
    m_lastTickReference = m_clock.Now();
}

void SingleWordManipulator::Dispose()
{
    StopResumeTimer();
    StopWordTimer();
}

void SingleWordManipulator::EnsureTimer()
{
    if (!m_wordTimer)
        m_wordTimer = m_clock.CreateTimer(WordTimerInterval, ReadingTimerKind::Precise, [this] { OnWordTimerTick(); });
}

void SingleWordManipulator::StopWordTimer()
{
    if (m_wordTimer)
        m_wordTimer->Stop();
}

void SingleWordManipulator::StopResumeTimer()
{
    if (m_resumeTimer)
        m_resumeTimer->Stop();
}

void SingleWordManipulator::OnWordTimerTick()
{
    if (!m_running) {
        StopWordTimer();
        return;
    }
    const IReadingClock::TimePoint now = m_clock.Now();
    // A clock that steps back counts as no time, and a long stall counts as 64 ms, so a blocked
    // program does not race through the text afterwards.
    const double delta = std::clamp(ElapsedMilliseconds(m_lastTickReference, now), 0.0, MaximumTickMilliseconds);
    m_lastTickReference = now;
    m_accumulatedMilliseconds += delta;

    // One tick may cover several words. At 32 ms a word, 10 ms carried over plus a 64 ms tick make
    // 74: two words advance and 10 ms remain.
    for (;;) {
        const double interval = CalculateIntervalMilliseconds(m_speedLevel);
        if (!m_running || m_accumulatedMilliseconds < interval)
            return;
        m_accumulatedMilliseconds -= interval;
        const int before = m_currentIndex;
        AdvanceToNextWord(false);
        // At the end of the text the remaining time is dropped, so a later start does not inherit
        // it.
        if (!m_running || m_currentIndex == before) {
            m_accumulatedMilliseconds = 0;
            return;
        }
    }
}

} // namespace qzo
