#pragma once

#include "core/models/ReadingTextContent.h"
#include "reading/IReadingTextPage.h"
#include "webview/HostClock.h"
#include "webview/SharedCompletion.h"

#include <QDateTime>
#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <optional>

namespace qzo {

// Where the reading modes get their text: the page selection, cached from the selection reports
// and from a live query, or the whole page text through the page-text driver, with a retrying
// variant for a mode that comes back after a navigation. Owned by the reading session; UI thread only.
class ReadingTextSources
{
public:
    static constexpr std::chrono::seconds SelectionAge{15};
    static constexpr std::chrono::seconds VanishedGrace{3};
    static constexpr std::chrono::milliseconds SelectionScriptTimeout{1500};
    static constexpr std::chrono::milliseconds PageTextTimeout{5000};
    static constexpr std::chrono::milliseconds RetryAttemptTimeout{2500};
    static constexpr std::chrono::milliseconds RetryPause{500};
    static constexpr int RetryAttempts = 4;

    // Whether the restoration that asked for the text is still the one wanted.
    using RestoreCheck = std::function<bool()>;

    ReadingTextSources(IReadingTextPage& page, IHostClock& clock);

    // Selection.
    void UpdateReadingSelectionCache(const QString& text);
    void ClearReadingSelection();
    QString GetCachedSelectionText() const;
    QCoro::Task<QString> GetSelectionTextAsync();
    QCoro::Task<> CaptureSelectionForReadingAsync();
    QCoro::Task<> SnapshotSelectionForReadingAsync();
    QCoro::Task<QString> GetSelectionOrCachedReadingTextAsync();

    // Whole page.
    QCoro::Task<QString> GetFullPageReadingTextAsync(std::chrono::milliseconds timeout = PageTextTimeout);
    QCoro::Task<ReadingTextContent> GetFullPageReadingTextContentAsync(
        std::chrono::milliseconds timeout = PageTextTimeout);
    QCoro::Task<QString> GetFullPageReadingTextWithRetryAsync(RestoreCheck isRestoreStillCurrent);
    QCoro::Task<ReadingTextContent> GetFullPageReadingTextContentWithRetryAsync(RestoreCheck isRestoreStillCurrent);

    // The cache as it stands (for the session's state and for tests).
    std::optional<QString> CachedSelection() const { return m_cachedSelection; }
    bool IsSelectionPresent() const { return m_selectionPresent; }

private:
    void CacheSelection(const QString& text);
    template <typename Result, typename Fetch>
    QCoro::Task<Result> FetchWithRetryAsync(RestoreCheck isRestoreStillCurrent, Fetch fetch);

    IReadingTextPage& m_page;
    IHostClock& m_clock;
    std::optional<QString> m_cachedSelection;
    bool m_selectionPresent = false;
    std::optional<QDateTime> m_seenAt;
    std::optional<QDateTime> m_vanishedAt;
    SharedCompletion m_pendingCapture = CompletedCapture();

    static SharedCompletion CompletedCapture();
};

} // namespace qzo
