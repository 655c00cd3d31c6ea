#pragma once

#include "app/IMainWindowFactory.h"
#include "core/AppConfig.h"
#include "print/LexoraPrintServiceTraySession.h"

#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace qzo {

// What start-up needs to know about the machine and the user.
struct AppEnvironment
{
    QStringList Arguments;           // without the program's path
    QLocale Locale = QLocale::system();
    QStringList SystemFontFamilies;  // in the toolkit's order
    QString DefaultFontFamily;       // the interface font
};

// Start-up of both run modes, and the holder of the settings record and the main
// window for the whole run.
class App
{
public:
    enum class RunMode
    {
        Browser,
        PrintService,
    };

    // `shutdown` ends the program once the main window has closed (exit code 0).
    explicit App(IMainWindowFactory& windowFactory, std::function<void()> shutdown = {});

    // The executable's entry: builds the Qt application, runs start-up and the event loop.
    static int Main(int argc, char** argv);

    // The whole start-up, on the UI thread once Qt is ready.
    RunMode OnFrameworkInitializationCompleted(const AppEnvironment& environment);

    AppConfig& Config() { return *m_config; }

    // SIGTERM, SIGHUP or SIGINT: closes the main window as the user would (its settings and
    // placement are written), or ends the program at once when there is none to close.
    void EndSession();
    QWidget* MainWindow() const { return m_mainWindow.get(); }

    // Applies "kx_config.json" beside the executable to the data folder.
    static void SetDataPath();
    // Replaces the record by the one in "settings.json" when that file exists and
    // can be read; a broken file is set aside and the record stays as it is.
    static void ScanExistingConfig(AppConfig& config);
    // Fills the font, read-mode and weight lists that are missing; present lists,
    // even empty ones, stay.
    static void LoadIntoConfig(AppConfig& config, const QString& defaultFontFamily);
    // Keeps an explicit UI language, else takes the user's (Dutch, German, else
    // English) and stores it; returns the language's id ("en", "nl" or "de").
    static QString ChooseLanguage(AppConfig& config, const QLocale& locale);

private:
    void ShowMainWindow();
    void Adopt(std::unique_ptr<QWidget> window);

    IMainWindowFactory& m_windowFactory;
    std::function<void()> m_shutdown;
    std::unique_ptr<AppConfig> m_config;
    std::unique_ptr<QWidget> m_mainWindow;
    std::unique_ptr<LexoraPrintServiceTraySession> m_printService;  // the print-service run mode only
};

} // namespace qzo
