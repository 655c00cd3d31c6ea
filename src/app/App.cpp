/*
 * Starts the program and keeps it in one of two modes: a print service with a tray icon, or the
 * browser with a main window. Main sets up the Qt application and gathers the environment, and the
 * initialisation step picks the mode from the arguments. For the browser it layers defaults, saved
 * settings and arguments into one configuration before a window is built from it. Closing that
 * window and receiving a termination signal both lead to the same shutdown function.
 */
#include "app/App.h"

#include "app/CommandLineOptions.h"
#include "app/ExceptionSafeApplication.h"
#include "app/TerminationSignalWatcher.h"
#include "app/LexoraWindowFactory.h"
#include "core/AppConfigFile.h"
#include "core/Color.h"
#include "core/DataFolderFile.h"
#include "core/SharedDataPaths.h"
#include "core/assets/AppAssets.h"
#include "core/languages/LanguageUtilities.h"
#include "core/visuals/FontStandIns.h"
#include "core/visuals/GlobalAccentResources.h"
#include "print/LexoraPrintService.h"
#include "print/QtApplicationLifetime.h"

#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLoggingCategory>
#include <QNetworkProxyFactory>
#include <QTimer>

#include <exception>

namespace qzo {

namespace {

Q_LOGGING_CATEGORY(lcStartup, "qzo.app")

// Ends the program after the main window has closed, whatever else is open.
class MainWindowCloseWatcher : public QObject
{
public:
    // The window becomes the parent, so it owns the watcher and destroys it along with itself.
    MainWindowCloseWatcher(QWidget* window, std::function<void()> shutdown)
        : QObject(window)
        , m_window(window)
        , m_shutdown(std::move(shutdown))
    {
        window->installEventFilter(this);
    }

    // Only observes: returning false passes every event on, so the window itself still decides
    // whether to close.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Close) {
            // The window may still refuse to close; look once it has handled the event.
            QTimer::singleShot(0, this, [this] {
                // Still visible here means the close was refused, and the program goes on. The
                // timer is bound to this watcher, so the call is dropped if the window is
                // destroyed first.
                if (!m_window->isVisible() && m_shutdown) {
                    m_shutdown();
                }
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_shutdown;
};

} // namespace

// An empty shutdown function is replaced by one that leaves the event loop with code 0; a caller
// can pass its own to end differently.
App::App(IMainWindowFactory& windowFactory, std::function<void()> shutdown)
    : m_windowFactory(windowFactory)
    , m_shutdown(shutdown ? std::move(shutdown) : [] { QCoreApplication::exit(0); })
    , m_config(std::make_unique<AppConfig>())
{
}

int App::Main(int argc, char** argv)
{
    // The web engine shares one OpenGL context with the widgets; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ExceptionSafeApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QzoLexora"));
    QApplication::setOrganizationName(QStringLiteral("Tavix"));
    AppAssets::EnsureRegistered();
    QApplication::setWindowIcon(QIcon(AppAssets::IconPath));
    // Favicons and PDF downloads go through the proxy the system is set up with.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    FontStandIns::RegisterForWidgets();
    QFont interfaceFont(QStringLiteral("Inter"));
    QApplication::setFont(interfaceFont);

    AppEnvironment environment;
    // Drops the program's own name, leaving just the arguments.
    environment.Arguments = QCoreApplication::arguments().mid(1);
    environment.SystemFontFamilies = QFontDatabase::families();
    // Read after setFont, so this is the interface font's family, not the platform's default.
    environment.DefaultFontFamily = QApplication::font().family();

    // Declared before app, which uses it to create windows, and so destroyed after it.
    LexoraWindowFactory windowFactory;
    App app(windowFactory);
    app.OnFrameworkInitializationCompleted(environment);
    // The handler refers to app, so the watcher is declared after it and is destroyed first.
    TerminationSignalWatcher terminationSignals([&app](int signal) {
        qCInfo(lcStartup) << "ending on signal" << signal;
        app.EndSession();
    });
    return QApplication::exec();
}

App::RunMode App::OnFrameworkInitializationCompleted(const AppEnvironment& environment)
{
    // Comes before either mode starts and before ScanExistingConfig asks for the settings path.
    SetDataPath();

    if (LexoraPrintService::ShouldRun(environment.Arguments)) {
        if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            // The service lives in the tray without a main window; otherwise Qt would quit as soon
            // as the last window it had opened was closed.
            application->setQuitOnLastWindowClosed(false);
        }
        m_printService =
            LexoraPrintServiceTraySession::Start(std::make_shared<QtApplicationLifetime>(), environment.Arguments);
        if (m_printService) {
            m_printService->ShowTrayIcon();
        }
        // In this mode the settings are not read here and no main window is created.
        return RunMode::PrintService;
    }

    m_config = std::make_unique<AppConfig>();
    // The order from here on sets precedence: saved settings replace the fresh defaults, and the
    // command line is applied over both.
    ScanExistingConfig(*m_config);
    m_config->EnsureDefaultSchemes();
    m_config->EnsureDefaultShortcuts();
    // The read mode and screen saved by an earlier session are overwritten at every start. This
    // must stay before the command line is applied, or it would undo what the arguments set.
    m_config->SelectedAccessibilityReadMode = ReadModes::Default;
    m_config->Screen = -1;
    CommandLineOptions::Apply(*m_config, environment.Arguments, environment.SystemFontFamilies, environment.Locale);
    // Needs the final configuration, and comes before the window is created.
    LanguageUtilities::LoadLanguage(ChooseLanguage(*m_config, environment.Locale));
    LoadIntoConfig(*m_config, environment.DefaultFontFamily);
    GlobalAccentResources::ApplyGlobalAccent(m_config->GlobalAccentColor);
    ShowMainWindow();
    return RunMode::Browser;
}

// Asks a visible window to close first, so that it handles its close event as usual. When close
// succeeds, returning early leaves the shutdown to the watcher instead of calling it here too.
void App::EndSession()
{
    // The close watcher ends the program once the window has closed.
    if (m_mainWindow && m_mainWindow->isVisible() && m_mainWindow->close())
        return;
    // Reached when there is no window, as in print service mode, when it is hidden, or when it
    // refused to close; the session then ends regardless.
    if (m_shutdown)
        m_shutdown();
}

void App::ShowMainWindow()
{
    // Showing the window is inside the try as well, so a failure there also leads to the default
    // window. An exception from that second attempt is not caught here.
    try {
        Adopt(m_windowFactory.CreateMainWindow(*m_config));
    } catch (const std::exception& error) {
        qCWarning(lcStartup) << "the main window failed to open, using default settings:" << error.what();
        // The failed window may already have been adopted; dropping it also destroys its watcher.
        m_mainWindow.reset();
        Adopt(m_windowFactory.CreateDefaultMainWindow());
    }
}

void App::Adopt(std::unique_ptr<QWidget> window)
{
    // Taken before the move, which leaves the parameter empty.
    QWidget* shown = window.get();
    m_mainWindow = std::move(window);
    // Owned by the window through its parent link, so nothing here deletes it. It is installed
    // before the window is shown.
    new MainWindowCloseWatcher(shown, m_shutdown);
    shown->show();
}

void App::SetDataPath()
{
    DataFolderFile::TryApplyBesideExecutable();
}

void App::ScanExistingConfig(AppConfig& config)
{
    const QString path = SharedDataPaths::SettingsFilePath();
    // Without a settings file, as on a first start, the configuration keeps the defaults it came
    // with.
    if (!QFile::exists(path)) {
        return;
    }
    QString setAside;
    // Only a successful read replaces the configuration. After a failed one the defaults stay, and
    // the warning is written if the file was moved.
    if (std::optional<AppConfig> read = AppConfigFile::ReadOrSetAside(path, &setAside)) {
        config = std::move(*read);
    } else if (!setAside.isEmpty()) {
        qCWarning(lcStartup) << "the settings file could not be read and was moved to" << setAside;
    }
}

// Fills in only lists that have no value; a list that was saved empty has one and is left alone.
void App::LoadIntoConfig(AppConfig& config, const QString& defaultFontFamily)
{
    if (!config.EnabledAccessibilityFontFamilies) {
        config.EnabledAccessibilityFontFamilies = QStringList{defaultFontFamily, QStringLiteral("Arial"),
                                                              QStringLiteral("Comic Sans MS"), QStringLiteral("Segoe UI"),
                                                              QStringLiteral("Verdana")};
    }
    if (!config.EnabledAccessibilityReadModes) {
        config.EnabledAccessibilityReadModes =
            QList<ReadModes>{ReadModes::Default, ReadModes::Simplify, ReadModes::SingleWord, ReadModes::SingleLine};
    }
    if (!config.EnabledAccessibilityWeights) {
        config.EnabledAccessibilityWeights =
            QList<ViewerWeights>{ViewerWeights::Default, ViewerWeights::Italic, ViewerWeights::Bold, ViewerWeights::Bioniq};
    }
}

// Writes the choice back into the configuration, so a language already selected wins over the
// locale. With none selected, de_AT gives the code "de" and so German, while fr_FR falls through
// to English.
QString App::ChooseLanguage(AppConfig& config, const QLocale& locale)
{
    if (!config.SelectedLanguage) {
        const QString code = QLocale::languageToCode(locale.language());
        config.SelectedLanguage = code == u"nl"   ? SupportedLanguages::Nl
                                  : code == u"de" ? SupportedLanguages::De
                                                  : SupportedLanguages::En;
    }
    switch (*config.SelectedLanguage) {
    case SupportedLanguages::Nl: return QStringLiteral("nl");
    case SupportedLanguages::De: return QStringLiteral("de");
    default: return QStringLiteral("en");
    }
}

} // namespace qzo
