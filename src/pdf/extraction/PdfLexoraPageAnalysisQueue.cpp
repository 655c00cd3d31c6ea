#include "pdf/extraction/PdfLexoraPageAnalysisQueue.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <stdexcept>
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
    if (m_workerCount > 1) {
        m_pool = std::make_unique<QThreadPool>();
        m_pool->setMaxThreadCount(m_workerCount);
    }
}

PdfLexoraPageAnalysisQueue::~PdfLexoraPageAnalysisQueue()
{
    if (m_pool) {
        m_pool->clear();
        m_pool->waitForDone();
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
    auto task = std::make_shared<std::packaged_task<PdfLexoraAnalysedPage()>>(std::move(analysis));
    m_inFlight.push_back(task->get_future());
    if (!m_pool) {
        (*task)();
        return;
    }
    m_pool->start(QRunnable::create([task] { (*task)(); }));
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
