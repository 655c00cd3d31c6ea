#include "pdf/extraction/PdfLexoraPageAnalysisQueue.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace std::chrono_literals;

PdfLexoraAnalysedPage PageNumbered(int number)
{
    PdfLexoraAnalysedPage analysed;
    analysed.Page.PageNumber = number;
    return analysed;
}

// Results come back in queue order although the first page finishes last; an analysis's
// exception is raised when its page is taken, and the pages after it still come back.
TEST(PdfLexoraPageAnalysisQueueTest, ResultsComeBackInQueueOrder)
{
    PdfLexoraPageAnalysisQueue queue(3);
    const int capacity = 6;
    auto lastDone = std::make_shared<std::promise<void>>();
    const std::shared_future<void> lastFinished = lastDone->get_future().share();
    for (int page = 1; page <= capacity; ++page) {
        ASSERT_FALSE(queue.IsFull());
        queue.Queue([page, lastDone, lastFinished] {
            if (page == 1 && lastFinished.wait_for(10s) != std::future_status::ready)
                ADD_FAILURE() << "the last page did not run beside the first";
            if (page == capacity)
                lastDone->set_value();
            if (page == 2)
                throw std::runtime_error("page 2 failed");
            return PageNumbered(page);
        });
    }
    EXPECT_TRUE(queue.IsFull());
    EXPECT_THROW(queue.Queue([] { return PageNumbered(0); }), std::logic_error);

    std::vector<int> taken;
    EXPECT_EQ(queue.TakeOldest().Page.PageNumber, 1);
    EXPECT_THROW(queue.TakeOldest(), std::runtime_error);
    while (!queue.IsEmpty())
        taken.push_back(queue.TakeOldest().Page.PageNumber);
    EXPECT_EQ(taken, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_THROW(queue.TakeOldest(), std::logic_error);
}

TEST(PdfLexoraPageAnalysisQueueTest, OneWorkerAnalysesOnTheCallingThreadWhenQueued)
{
    for (int count : {1, 0, -3}) {
        PdfLexoraPageAnalysisQueue queue(count);
        EXPECT_EQ(queue.WorkerCount(), 1);
        std::thread::id ranOn;
        queue.Queue([&ranOn] {
            ranOn = std::this_thread::get_id();
            return PageNumbered(1);
        });
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        EXPECT_TRUE(queue.IsFull());
        EXPECT_EQ(queue.TakeOldest().Page.PageNumber, 1);
    }
    EXPECT_GE(PdfLexoraPageAnalysisQueue::DefaultWorkerCount(), 1);
    EXPECT_LE(PdfLexoraPageAnalysisQueue::DefaultWorkerCount(), PdfLexoraPageAnalysisQueue::MaximumWorkerCount);
}

// A queue left with pages in flight (an error ended the extraction) drops the analyses not
// started and waits for the running ones: none runs once it is gone.
TEST(PdfLexoraPageAnalysisQueueTest, LeavingWithPagesInFlightWaitsForTheRunningOnes)
{
    auto ran = std::make_shared<std::atomic<int>>(0);
    auto running = std::make_shared<std::atomic<int>>(0);
    {
        PdfLexoraPageAnalysisQueue queue(2);
        while (!queue.IsFull()) {
            queue.Queue([ran, running] {
                ++*running;
                std::this_thread::sleep_for(20ms);
                ++*ran;
                --*running;
                return PageNumbered(1);
            });
        }
    }
    const int ranWhenGone = *ran;
    EXPECT_EQ(*running, 0);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(*ran, ranWhenGone);
}

} // namespace
} // namespace qzo
