/*
 * Supplies reading text from a cached page selection or from the whole page. Selection reports and
 * live queries feed one cache, and two timestamps decide whether it may still be used. A snapshot
 * started before reading publishes a shared completion, so a later request for the selection waits
 * for that query rather than starting another. Page text goes straight to the page object, either
 * once or in a retry loop that stops when the restoration is no longer wanted.
 */
#include "reading/ReadingTextSources.h"

#include "webview/RuntimeWebViewScripts.h"

namespace qzo {

namespace {

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

bool IsBlank(const ReadingTextContent& content)
{
    return IsBlank(content.Text.value_or(QString()));
}

// No more than `limit` has passed between `since` and `now` (the limit itself included).
bool IsWithin(const std::optional<QDateTime>& since, const QDateTime& now, std::chrono::milliseconds limit)
{
    return since && since->msecsTo(now) <= limit.count();
}

} // namespace

ReadingTextSources::ReadingTextSources(IReadingTextPage& page, IHostClock& clock)
    : m_page(page)
    , m_clock(clock)
{
}

// Starting out completed keeps GetSelectionOrCachedReadingTextAsync from waiting when no snapshot
// has ever been started.
SharedCompletion ReadingTextSources::CompletedCapture()
{
    SharedCompletion completed;
    completed.Complete();
    return completed;
}

void ReadingTextSources::UpdateReadingSelectionCache(const QString& text)
{
    // A blank report keeps the cached text and only stamps the time, so the text stays usable for
    // the grace period.
    if (IsBlank(text)) {
        m_selectionPresent = false;
        m_vanishedAt = m_clock.UtcNow();
        return;
    }
    CacheSelection(text);
}

void ReadingTextSources::CacheSelection(const QString& text)
{
    m_cachedSelection = text.trimmed();
    m_selectionPresent = true;
    m_seenAt = m_clock.UtcNow();
    m_vanishedAt.reset();
}

void ReadingTextSources::ClearReadingSelection()
{
    m_cachedSelection.reset();
    m_selectionPresent = false;
    m_seenAt.reset();
    m_vanishedAt.reset();
}

QString ReadingTextSources::GetCachedSelectionText() const
{
    if (!m_cachedSelection || IsBlank(*m_cachedSelection))
        return QString();
    const QDateTime now = m_clock.UtcNow();
    // Either condition is enough: text last seen 20 s ago is too old while still present, but is
    // returned if it was reported gone 2 s ago.
    const bool fresh = m_selectionPresent && IsWithin(m_seenAt, now, SelectionAge);
    const bool justVanished = IsWithin(m_vanishedAt, now, VanishedGrace);
    return fresh || justVanished ? *m_cachedSelection : QString();
}

QCoro::Task<QString> ReadingTextSources::GetSelectionTextAsync()
{
    // A failed query counts as no selection, so an exception here cannot stop a snapshot from
    // completing its waiters.
    try {
        co_return co_await m_page.EvaluateStringAsync(RuntimeWebViewScripts::SelectionText(), SelectionScriptTimeout);
    } catch (...) {
        co_return QString();
    }
}

QCoro::Task<> ReadingTextSources::CaptureSelectionForReadingAsync()
{
    if (!IsBlank(GetCachedSelectionText()))
        co_return;
    const QString live = co_await GetSelectionTextAsync();
    if (!IsBlank(live))
        CacheSelection(live);
}

QCoro::Task<> ReadingTextSources::SnapshotSelectionForReadingAsync()
{
    const SharedCompletion capture;
    // Published before the first suspension, so that requests arriving meanwhile find it. The
    // local copy lets this run complete its own waiters even if a newer snapshot has replaced the
    // member.
    m_pendingCapture = capture;
    co_await CaptureSelectionForReadingAsync();
    capture.Complete();
}

QCoro::Task<QString> ReadingTextSources::GetSelectionOrCachedReadingTextAsync()
{
    const QString cached = GetCachedSelectionText();
    if (!IsBlank(cached))
        co_return cached;
    if (!m_pendingCapture.IsCompleted()) {
        // A snapshot is still asking the page: its answer is the one to use, not a second query.
        const SharedCompletion capture = m_pendingCapture;
        co_await capture;
        co_return GetCachedSelectionText();
    }
    const QString live = co_await GetSelectionTextAsync();
    if (IsBlank(live))
        co_return QString();
    CacheSelection(live);
    co_return live.trimmed();
}

QCoro::Task<QString> ReadingTextSources::GetFullPageReadingTextAsync(std::chrono::milliseconds timeout)
{
    co_return co_await m_page.RequestPageTextAsync(timeout);
}

QCoro::Task<ReadingTextContent> ReadingTextSources::GetFullPageReadingTextContentAsync(
    std::chrono::milliseconds timeout)
{
    ReadingTextContent content = co_await m_page.RequestPageTextContentAsync(timeout);
    if (IsBlank(content))
        co_return ReadingTextContent();
    co_return content;
}

// The callables are taken by value so that they live in the coroutine across suspensions. An empty
// check means no restriction. If each attempt uses its full timeout, this lasts 4 × 2500 + 3 × 500
// = 11500 ms.
template <typename Result, typename Fetch>
QCoro::Task<Result> ReadingTextSources::FetchWithRetryAsync(RestoreCheck isRestoreStillCurrent, Fetch fetch)
{
    Result result{};
    for (int attempt = 0; attempt < RetryAttempts && (!isRestoreStillCurrent || isRestoreStillCurrent()); ++attempt) {
        result = co_await fetch(RetryAttemptTimeout);
        if (!IsBlank(result))
            co_return result;
        // No pause after the last attempt; its blank result is returned as it is.
        if (attempt < RetryAttempts - 1)
            co_await HostDelay{m_clock, RetryPause};
    }
    co_return result;
}

QCoro::Task<QString> ReadingTextSources::GetFullPageReadingTextWithRetryAsync(RestoreCheck isRestoreStillCurrent)
{
    co_return co_await FetchWithRetryAsync<QString>(std::move(isRestoreStillCurrent),
        [this](std::chrono::milliseconds timeout) { return m_page.RequestPageTextAsync(timeout); });
}

QCoro::Task<ReadingTextContent> ReadingTextSources::GetFullPageReadingTextContentWithRetryAsync(
    RestoreCheck isRestoreStillCurrent)
{
    co_return co_await FetchWithRetryAsync<ReadingTextContent>(std::move(isRestoreStillCurrent),
        [this](std::chrono::milliseconds timeout) { return m_page.RequestPageTextContentAsync(timeout); });
}

} // namespace qzo
