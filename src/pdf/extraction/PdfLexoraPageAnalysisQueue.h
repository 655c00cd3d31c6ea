#pragma once

#include "pdf/kvd/KvdPage.h"
#include "pdf/model/PdfLexoraPageContent.h"

#include <QByteArray>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace qzo {

// What the analysis of one page gives back: the page, the warnings to log for it in page order,
// and the error that ended its analysis, if one did.
struct PdfLexoraAnalysedPage
{
    PdfLexoraPageContent Page;
    QStringList Warnings;
    std::exception_ptr Error;
    // A page read for a spool: its lines and images encoded (Page then holds neither), with its
    // rulings when they could be read with them, the texts of it that may recur as running heads
    // and feet, and whether it has too much text for table detection before any line is removed.
    QByteArray Spooled;
    // The error that kept a page read from being encoded for the spool: raised in page order,
    // after the page's warnings are logged (the page itself was read).
    std::exception_ptr SpoolError;
    bool RulingsRead = false;
    QStringList RepeatCandidates;
    bool TooDenseForTables = false;
    // The page as the receiver of the pages maps it, when it maps pages away from the calling
    // thread.
    std::optional<KvdPage> Mapped;
};

// Runs the analyses of queued pages on a few worker threads and gives their results back in the
// order the pages were queued. At most a few pages are in flight: the caller takes the oldest
// result before queuing more. With one worker every analysis runs on the calling thread when it
// is queued. Queued analyses must not touch the PDF parser (it belongs to the calling thread).
// On every way out, analyses not started are dropped and running ones are waited for.
class PdfLexoraPageAnalysisQueue
{
public:
    using Analysis = std::function<PdfLexoraAnalysedPage()>;

    // A count below 1 counts as 1.
    explicit PdfLexoraPageAnalysisQueue(int workerCount);
    ~PdfLexoraPageAnalysisQueue();
    PdfLexoraPageAnalysisQueue(const PdfLexoraPageAnalysisQueue&) = delete;
    PdfLexoraPageAnalysisQueue& operator=(const PdfLexoraPageAnalysisQueue&) = delete;

    // The processor count, at least 1 and at most MaximumWorkerCount.
    static int DefaultWorkerCount();
    static constexpr int MaximumWorkerCount = 6;

    int WorkerCount() const { return m_workerCount; }
    // True when no page is in flight.
    bool IsEmpty() const { return m_inFlight.empty(); }
    // True when a result must be taken before the next page is queued.
    bool IsFull() const { return m_inFlight.size() >= m_capacity; }

    // Throws std::logic_error when the queue is full.
    void Queue(Analysis analysis);
    // The result of the oldest page in flight, waited for; an exception the analysis let out is
    // raised here. Throws std::logic_error when no page is in flight.
    PdfLexoraAnalysedPage TakeOldest();

private:
    using Task = std::packaged_task<PdfLexoraAnalysedPage()>;

    void RunWorker();
    void Stop();

    int m_workerCount;
    std::size_t m_capacity;
    std::deque<std::future<PdfLexoraAnalysedPage>> m_inFlight;

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Task> m_waiting; // guarded by m_lock
    bool m_stopping = false;    // guarded by m_lock
    std::vector<std::thread> m_workers; // none with one worker
};

} // namespace qzo
