/*
 * Shows one page in a web view and ties a command pipe and the settings record to the window's
 * life. Both ways of construction end in Build, which connects the load signal before it opens the
 * first page, so that the end of the first load starts the pipe server. Messages then hop from the
 * pipe's thread to the UI thread, and closing may write the window's placement and the record.
 */
#include "app/StandInMainWindow.h"

#include "core/SharedDataPaths.h"
#include "core/pipe/NamedPipeServer.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QWebEngineView>

#include <algorithm>
#include <exception>

namespace qzo {

namespace {

Q_LOGGING_CATEGORY(lcWindow, "qzo.window")

constexpr double MinimumPageZoom = 0.25;
constexpr double MaximumPageZoom = 5.0;

} // namespace

// m_config refers to the caller's record, which must outlive the window; m_ownConfig stays empty
// on this path.
StandInMainWindow::StandInMainWindow(AppConfig& config, bool writesSettingsOnClose)
    : m_config(config)
    , m_writesSettingsOnClose(writesSettingsOnClose)
    , m_view(new QWebEngineView(this))
{
    Build();
}

StandInMainWindow::StandInMainWindow()
    : StandInMainWindow(std::make_unique<AppConfig>())
{
}

// m_ownConfig is declared before m_config and so is set first. Swapping the two members in the
// class would bind the reference through a pointer that is not yet set.
StandInMainWindow::StandInMainWindow(std::unique_ptr<AppConfig> ownConfig)
    : m_ownConfig(std::move(ownConfig))
    , m_config(*m_ownConfig)
    , m_writesSettingsOnClose(false)
    , m_view(new QWebEngineView(this))
{
    m_config.EnsureDefaultSchemes();
    m_config.EnsureDefaultShortcuts();
    Build();
}

void StandInMainWindow::Build()
{
    setWindowTitle(QStringLiteral("QzoLexora"));
    setCentralWidget(m_view);
    resize(1280, 800);
    // The signal also comes for a failed load and for each later one. The test on m_pipeServer
    // keeps those from starting a second server.
    connect(m_view, &QWebEngineView::loadFinished, this, [this] {
        // The pipe opens once the first page is shown.
        if (!m_pipeServer) {
            m_pipeServer = std::make_unique<NamedPipeServer>(QStringLiteral("kx"), this);
            m_pipeServer->Start();
            qCInfo(lcWindow) << "command pipe at" << m_pipeServer->SocketPath();
        }
    });
    OpenFirstPage();
}

StandInMainWindow::~StandInMainWindow()
{
    // The listener calls this window; it must stop before the window goes.
    m_pipeServer.reset();
}

// The lambda holds its own copy of the text, and with this window as context a queued call is
// dropped if the window is destroyed first.
void StandInMainWindow::HandleMessage(const QString& message)
{
    // Called on the pipe's thread: move to the UI thread.
    QMetaObject::invokeMethod(this, [message] { qCInfo(lcWindow) << "pipe command:" << message; },
                              Qt::QueuedConnection);
}

std::optional<QUrl> StandInMainWindow::ResolveSource(const QString& source)
{
    const QUrl address(source, QUrl::StrictMode);
    // A one-letter scheme does not count as an address, so a path such as C:/page.html goes on to
    // the file test.
    if (address.isValid() && !address.isRelative() && address.scheme().size() > 1) {
        return address;
    }
    // A relative path is looked up from the current directory and made absolute below, since the
    // file URL must stand on its own. A folder fails the isFile test.
    const QFileInfo file(source);
    if (file.isFile() && file.isReadable()) {
        return QUrl::fromLocalFile(file.absoluteFilePath());
    }
    return std::nullopt;
}

void StandInMainWindow::OpenFirstPage()
{
    // The web view takes factors from 0.25 to 5 only: 0.1 is raised to 0.25 and 9 lowered to 5.
    // The record itself keeps its value.
    m_view->setZoomFactor(std::clamp(m_config.ZoomFactor, MinimumPageZoom, MaximumPageZoom));
    if (m_config.CustomHtmlSources.isEmpty()) {
        m_view->setUrl(QUrl(QStringLiteral("about:blank")));
        return;
    }
    const QString& source = m_config.CustomHtmlSources.first();
    if (const std::optional<QUrl> url = ResolveSource(source)) {
        m_view->setUrl(*url);
    } else {
        ShowSourceError(source);
    }
}

void StandInMainWindow::ShowSourceError(const QString& source)
{
    // The source is escaped so that angle brackets in it show as text instead of becoming markup.
    const QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                                        "<body style=\"font-family: Inter, sans-serif; font-size: 24px; margin: 48px\">"
                                        "<h1>QzoLexora</h1><p>%1</p></body></html>")
                             .arg(source.toHtmlEscaped());
    m_view->setHtml(page);
}

void StandInMainWindow::closeEvent(QCloseEvent* event)
{
    if (m_writesSettingsOnClose) {
        // geometry() measures the area inside the window's frame, so these values leave out the
        // title bar and borders.
        const QRect frame = geometry();
        m_config.PrefWindowLeft = frame.x();
        m_config.PrefWindowTop = frame.y();
        m_config.PrefWindowWidth = frame.width();
        m_config.PrefWindowHeight = frame.height();
        // A standard exception from saving is logged and goes no further, so the window still
        // closes.
        try {
            QDir().mkpath(SharedDataPaths::DataDirectory());
            m_config.SaveExistingConfig();
        } catch (const std::exception& error) {
            qCWarning(lcWindow) << "the settings could not be saved:" << error.what();
        }
    }
    event->accept();
}

} // namespace qzo
