#pragma once

#include "core/Color.h"
#include "core/models/ReadingTextContent.h"
#include "webview/HostClock.h"
#include "webview/IWebView2Handler.h"
#include "webview/PageMessageDispatcher.h"

#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace qzo {

class PageTextManipulator;
class SelectionManipulator;

// The web view host's page drivers of the reading modes: the selection listener, installed after
// each completed navigation, and the page-text driver, created on the first page-text request.
// Both are offered every page message; a new navigation drops them.
class PageReadingDrivers
{
public:
    using SelectionHandler = std::function<void(const QString& text)>;

    PageReadingDrivers(IWebView2Handler& handler, IHostClock& clock, PageMessageDispatcher& messages,
                       SelectionHandler onSelectionChanged);
    ~PageReadingDrivers();
    PageReadingDrivers(const PageReadingDrivers&) = delete;
    PageReadingDrivers& operator=(const PageReadingDrivers&) = delete;

    // Replaces the selection listener with one of these colours and installs its script.
    QCoro::Task<> AddTextSelectionListener(bool useCustomColors, Color foreground, Color background);
    // Gives the current selection listener new colours and runs its script again; nothing without one.
    QCoro::Task<> UpdateTextSelectionAppearance(bool useCustomColors, Color foreground, Color background);

    QCoro::Task<QString> RequestPageTextAsync(std::chrono::milliseconds timeout);
    QCoro::Task<ReadingTextContent> RequestPageTextContentAsync(std::chrono::milliseconds timeout);

    // Forgets both drivers (a navigation is being prepared); requests still waiting end at their time-out.
    void Drop();
    // The view goes: the page-text requests still waiting, also those of dropped drivers, end with
    // WindowClosedError now.
    void Abandon();

    const std::shared_ptr<SelectionManipulator>& CurrentSelectionManipulator() const { return m_selection; }
    const std::shared_ptr<PageTextManipulator>& CurrentPageTextManipulator() const { return m_pageText; }

private:
    void DetachSelectionManipulator();
    std::shared_ptr<PageTextManipulator> EnsurePageTextManipulator();
    // Installs the engine, then runs the listener's script unless the host went away meanwhile.
    QCoro::Task<> ApplySelectionScriptAsync(std::shared_ptr<SelectionManipulator> manipulator);

    IWebView2Handler& m_handler;
    IHostClock& m_clock;
    PageMessageDispatcher& m_messages;
    SelectionHandler m_onSelectionChanged;
    std::shared_ptr<SelectionManipulator> m_selection;
    std::shared_ptr<PageTextManipulator> m_pageText;
    std::vector<std::weak_ptr<PageTextManipulator>> m_droppedPageText;
    // Cleared when the drivers (and so their host) are destroyed; running scripts look at it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace qzo
