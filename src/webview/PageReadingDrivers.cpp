/*
 * Creates, replaces and drops the two page drivers and keeps the receivers set on the message
 * dispatcher in step with them. The selection listener is built by AddTextSelectionListener, while
 * the page-text driver is built by the first request that needs it. Drop lets go of both but
 * remembers the page-text driver weakly, so that a later Abandon still reaches requests running on
 * it. The coroutines hold their own shared_ptr to the driver they await, because the members can
 * be reset while they are suspended.
 */
#include "webview/PageReadingDrivers.h"

#include "webview/manipulators/PageTextManipulator.h"

#include <utility>
#include "webview/manipulators/SelectionManipulator.h"

#include <QObject>

namespace qzo {

PageReadingDrivers::PageReadingDrivers(IWebView2Handler& handler, IHostClock& clock, PageMessageDispatcher& messages,
                                       SelectionHandler onSelectionChanged)
    : m_handler(handler)
    , m_clock(clock)
    , m_messages(messages)
    , m_onSelectionChanged(std::move(onSelectionChanged))
{
}

PageReadingDrivers::~PageReadingDrivers()
{
    *m_alive = false;
    DetachSelectionManipulator();
}

QCoro::Task<> PageReadingDrivers::AddTextSelectionListener(bool useCustomColors, Color foreground, Color background)
{
    DetachSelectionManipulator();
    auto manipulator = std::make_shared<SelectionManipulator>(m_handler, useCustomColors, foreground, background);
    // The manipulator is its own context object, so the connection ends with it. The lambda's
    // plain `this` relies on DetachSelectionManipulator, which the destructor also runs, to cut
    // the signal in time.
    QObject::connect(manipulator.get(), &SelectionManipulator::SelectionChanged, manipulator.get(),
                     [this](SelectionManipulator*, const QString& text) {
                         if (m_onSelectionChanged)
                             m_onSelectionChanged(text);
                     });
    // Member and receiver are set before the script runs, so that its first message already finds
    // them.
    m_selection = manipulator;
    m_messages.SetSelectionReceiver(manipulator);
    co_await ApplySelectionScriptAsync(std::move(manipulator));
}

QCoro::Task<> PageReadingDrivers::UpdateTextSelectionAppearance(bool useCustomColors, Color foreground,
                                                                Color background)
{
    const std::shared_ptr<SelectionManipulator> manipulator = m_selection;
    if (!manipulator)
        co_return;
    manipulator->SetColors(useCustomColors, foreground, background);
    co_await ApplySelectionScriptAsync(manipulator);
}

QCoro::Task<> PageReadingDrivers::ApplySelectionScriptAsync(std::shared_ptr<SelectionManipulator> manipulator)
{
    // The parameter keeps the manipulator alive while its script runs, whatever happens to m_selection.
    // The host may be destroyed while the engine installation waits: then nothing more is asked of it.
    const std::shared_ptr<bool> alive = m_alive;
    // Handler and script are taken before the wait, because no member may be read after it if this
    // object is gone.
    IWebView2Handler& handler = m_handler;
    const QString script = manipulator->GetScript().value_or(QString());
    co_await handler.EnsureQzoEngineAsync(ScriptManipulator::EngineScript());
    if (!*alive)
        co_return;
    co_await handler.ExecuteScriptAsync(script);
}

QCoro::Task<QString> PageReadingDrivers::RequestPageTextAsync(std::chrono::milliseconds timeout)
{
    const std::shared_ptr<PageTextManipulator> manipulator = EnsurePageTextManipulator();
    co_return co_await manipulator->RequestPageTextAsync(timeout);
}

QCoro::Task<ReadingTextContent> PageReadingDrivers::RequestPageTextContentAsync(std::chrono::milliseconds timeout)
{
    const std::shared_ptr<PageTextManipulator> manipulator = EnsurePageTextManipulator();
    co_return co_await manipulator->RequestPageTextContentAsync(timeout);
}

void PageReadingDrivers::Drop()
{
    DetachSelectionManipulator();
    std::erase_if(m_droppedPageText, [](const std::weak_ptr<PageTextManipulator>& dropped) { return dropped.expired(); });
    if (m_pageText)
        m_droppedPageText.push_back(m_pageText);
    // The weak entry above must be stored before this reset. A driver that no request keeps alive
    // can then expire, and the next Drop sweeps its entry.
    m_pageText.reset();
    m_messages.SetPageTextReceiver(nullptr);
}

void PageReadingDrivers::Abandon()
{
    if (m_pageText)
        m_pageText->Abandon();
    // The exchange empties the member first, so code that runs when a request ends cannot alter
    // the list being walked.
    for (const std::weak_ptr<PageTextManipulator>& dropped : std::exchange(m_droppedPageText, {})) {
        if (const std::shared_ptr<PageTextManipulator> manipulator = dropped.lock())
            manipulator->Abandon();
    }
}

void PageReadingDrivers::DetachSelectionManipulator()
{
    if (!m_selection)
        return;
    // The old page's listener must not report into the new page's cache.
    QObject::disconnect(m_selection.get(), &SelectionManipulator::SelectionChanged, nullptr, nullptr);
    m_selection.reset();
    m_messages.SetSelectionReceiver(nullptr);
}

std::shared_ptr<PageTextManipulator> PageReadingDrivers::EnsurePageTextManipulator()
{
    // Later requests share this driver and its receiver until Drop; the next request then builds a
    // new one.
    if (!m_pageText) {
        m_pageText = std::make_shared<PageTextManipulator>(m_handler, m_clock);
        m_messages.SetPageTextReceiver(m_pageText);
    }
    return m_pageText;
}

} // namespace qzo
