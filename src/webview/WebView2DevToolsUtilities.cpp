/*
 * Keeps the inspect switch as a dynamic property on the view and finds the tools window by object
 * name among the view's direct children, so the class holds no state of its own.
 * ApplyInspectMode(true) must come before ShowDevTools, which otherwise returns false.
 */
#include "webview/WebView2DevToolsUtilities.h"

#include <QAction>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace qzo {

namespace {

const char* const InspectProperty = "qzoInspectEnabled";
const char* const InspectHookProperty = "qzoInspectHooked";
const QLatin1String ToolsWindowName("QzoDevToolsWindow");

} // namespace

bool WebView2DevToolsUtilities::IsInspectEnabled(const QWebEngineView* view)
{
    return view && view->property(InspectProperty).toBool();
}

QWebEngineView* WebView2DevToolsUtilities::DevToolsWindow(const QWebEngineView* view)
{
    return view ? view->findChild<QWebEngineView*>(ToolsWindowName, Qt::FindDirectChildrenOnly) : nullptr;
}

void WebView2DevToolsUtilities::ApplyInspectMode(QWebEngineView* view, bool enabled)
{
    if (!view || !view->page())
        return;
    view->setProperty(InspectProperty, enabled);
    view->setContextMenuPolicy(enabled ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    QWebEnginePage* page = view->page();
    if (QAction* inspect = page->action(QWebEnginePage::InspectElement)) {
        inspect->setEnabled(enabled);
        // The flag sits on the page, so repeated calls connect the action once, while a
        // replacement page gets its own connection.
        if (!page->property(InspectHookProperty).toBool()) {
            page->setProperty(InspectHookProperty, true);
            QObject::connect(inspect, &QAction::triggered, view, [view] { ShowDevTools(view); });
        }
    }
    if (!enabled) {
        if (QWebEngineView* tools = DevToolsWindow(view)) {
            page->setDevToolsPage(nullptr);
            tools->hide();
            tools->deleteLater();
            // deleteLater leaves the window a child until the event loop runs. Clearing its name
            // makes DevToolsWindow return null at once, so switching on again straight away builds
            // a new window.
            tools->setObjectName(QString());
        }
    }
}

bool WebView2DevToolsUtilities::ShowDevTools(QWebEngineView* view)
{
    if (!IsInspectEnabled(view) || !view->page())
        return false;
    QWebEngineView* tools = DevToolsWindow(view);
    if (!tools) {
        tools = new QWebEngineView(view);
        tools->setObjectName(ToolsWindowName);
        tools->setWindowFlag(Qt::Window);
        // Closing the window only hides it, so the next ShowDevTools finds and shows the same one.
        tools->setAttribute(Qt::WA_DeleteOnClose, false);
        tools->setWindowTitle(QStringLiteral("Developer tools"));
        tools->resize(900, 700);
        auto* toolsPage = new QWebEnginePage(view->page()->profile(), tools);
        tools->setPage(toolsPage);
        view->page()->setDevToolsPage(toolsPage);
    }
    tools->show();
    tools->raise();
    return true;
}

} // namespace qzo
