#include "pdf/extraction/PdfLexoraPageAnalysisQueue.h"

#include <QThread>

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace qzo {
namespace {

// Pages in flight per worker: one being analysed and one waiting, so that a worker finding its
// page done early does not wait for the oldest page to be taken.
constexpr std::size_t PagesInFlightPerWorker = 2;

} // namespace

PdfLexoraPageAnalysisQueue::PdfLexoraPageAnalysisQueue(int workerCount)
    : m_workerCount(std::max(1, workerCount))
    , m_capacity(m_workerCount == 1 ? 1 : PagesInFlightPerWorker * std::size_t(m_workerCount))
{
    if (m_workerCount == 1)
        return;
    try {
        for (int i = 0; i < m_workerCount; ++i)
            m_workers.emplace_back([this] { RunWorker(); });
    } catch (const std::system_error&) {
        // No thread to be had (a process limit): the pages are analysed on the calling thread.
        Stop();
        m_stopping = false;
        m_workerCount = 1;
        m_capacity = 1;
    }
}

PdfLexoraPageAnalysisQueue::~PdfLexoraPageAnalysisQueue()
{
    Stop();
}

void PdfLexoraPageAnalysisQueue::Stop()
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        m_waiting.clear(); // their futures report a broken promise, and nobody waits for them
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
}

void PdfLexoraPageAnalysisQueue::RunWorker()
{
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_wake.wait(guard, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping)
                return;
            task = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        task(); // an exception of the analysis is kept in its future
    }
}

int PdfLexoraPageAnalysisQueue::DefaultWorkerCount()
{
    return std::clamp(QThread::idealThreadCount(), 1, MaximumWorkerCount);
}

void PdfLexoraPageAnalysisQueue::Queue(Analysis analysis)
{
    if (IsFull())
        throw std::logic_error("PdfLexoraPageAnalysisQueue::Queue when full");
    Task task(std::move(analysis));
    std::future<PdfLexoraAnalysedPage> result = task.get_future();
    if (m_workers.empty()) {
        task();
    } else {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_waiting.push_back(std::move(task));
    }
    m_inFlight.push_back(std::move(result));
    m_wake.notify_one();
}

PdfLexoraAnalysedPage PdfLexoraPageAnalysisQueue::TakeOldest()
{
    if (m_inFlight.empty())
        throw std::logic_error("PdfLexoraPageAnalysisQueue::TakeOldest without a page in flight");
    std::future<PdfLexoraAnalysedPage> oldest = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    return oldest.get();
}

} // namespace qzo
