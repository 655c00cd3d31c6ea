#pragma once

#include "core/AppConfig.h"
#include "core/listeners/INamedMessageHandler.h"

#include <QMainWindow>
#include <QUrl>

#include <memory>

class QWebEngineView;

namespace qzo {

class NamedPipeServer;

// A plain main window that shows the first start-up source (or a blank page) in a
// web view, until the full browser window takes its place. It starts the command
// pipe once its first page is open, logs the pipe's lines, and writes the settings
// file when it closes, unless it runs on default settings after a failed start.
class StandInMainWindow : public QMainWindow, public INamedMessageHandler
{
    Q_OBJECT

public:
    // Uses `config` for its whole life.
    StandInMainWindow(AppConfig& config, bool writesSettingsOnClose);
    // Owns a default settings record and never writes the settings file.
    StandInMainWindow();
    ~StandInMainWindow() override;

    void HandleMessage(const QString& message) override;

    // What the first source opens: an address, a readable file, or none (an error page).
    static std::optional<QUrl> ResolveSource(const QString& source);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit StandInMainWindow(std::unique_ptr<AppConfig> ownConfig);
    void Build();
    void OpenFirstPage();
    void ShowSourceError(const QString& source);

    std::unique_ptr<AppConfig> m_ownConfig;
    AppConfig& m_config;
    bool m_writesSettingsOnClose;
    QWebEngineView* m_view;
    std::unique_ptr<NamedPipeServer> m_pipeServer;
};

} // namespace qzo
