/*
 * Drives App through startup with an injected window factory, environment and shutdown callback,
 * then checks the run mode, the resulting settings and the windows it asked for. The fixture
 * points the data directory at a temporary folder; a test that needs saved settings writes them
 * there before startup, because that is when they are read. Closing the main window must reach the
 * shutdown callback, which is checked after the event loop has run.
 */
#include "app/App.h"

#include "core/AppConfigFile.h"
#include "core/SharedDataPaths.h"
#include "core/languages/LanguageUtilities.h"

#include "support/QtPrinters.h"

#include <QApplication>
#include <QBrush>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace qzo;

namespace {

// Makes plain widgets and remembers what it was asked for.
class FakeWindowFactory : public IMainWindowFactory
{
public:
    // Counted before the throw, so a failed attempt still shows up in mainWindows.
    std::unique_ptr<QWidget> CreateMainWindow(AppConfig& config) override
    {
        ++mainWindows;
        seenConfig = &config;
        if (failMainWindow) {
            throw std::runtime_error("window failed");
        }
        return std::make_unique<QWidget>();
    }

    std::unique_ptr<QWidget> CreateDefaultMainWindow() override
    {
        ++defaultWindows;
        return std::make_unique<QWidget>();
    }

    bool failMainWindow = false;
    int mainWindows = 0;
    int defaultWindows = 0;
    AppConfig* seenConfig = nullptr;
};

class AppStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data directory is process-wide state, so the old one is kept for TearDown to put
        // back; otherwise later tests would use a folder that is deleted with this fixture.
        m_previousDataFolder = SharedDataPaths::DataDirectory();
        SharedDataPaths::SetDataDirectory(m_dataFolder.path());
    }
    void TearDown() override { SharedDataPaths::SetDataDirectory(m_previousDataFolder); }

    AppEnvironment Environment(QStringList arguments, QLocale locale = QLocale(QLocale::French, QLocale::France))
    {
        AppEnvironment environment;
        environment.Arguments = std::move(arguments);
        environment.Locale = locale;
        environment.SystemFontFamilies = {QStringLiteral("Arial"), QStringLiteral("Verdana")};
        environment.DefaultFontFamily = QStringLiteral("Inter");
        return environment;
    }

    void WriteSettings(const AppConfig& config) { AppConfigFile::Write(config, SharedDataPaths::SettingsFilePath()); }

    QTemporaryDir m_dataFolder;
    QString m_previousDataFolder;
    FakeWindowFactory m_factory;
    int m_shutdowns = 0;
};

} // namespace

TEST_F(AppStartupTest, WithoutArgumentsOrSettingsFileOpensAWindowWithDefaults)
{
    App app(m_factory, [this] { ++m_shutdowns; });
    EXPECT_EQ(app.OnFrameworkInitializationCompleted(Environment({})), App::RunMode::Browser);

    ASSERT_NE(app.MainWindow(), nullptr);
    EXPECT_TRUE(app.MainWindow()->isVisible());
    EXPECT_EQ(m_factory.seenConfig, &app.Config());
    const AppConfig& config = app.Config();
    EXPECT_EQ(config.SelectedLanguage, SupportedLanguages::En);  // French culture
    EXPECT_EQ(config.SelectedAccessibilityReadMode, ReadModes::Default);
    EXPECT_EQ(config.Screen, -1);
    EXPECT_EQ(config.CustomColorSchemes.size(), 4);
    EXPECT_EQ(config.ShortcutBindings.size(), 28);
    // Only Arial and Verdana come from the environment's system fonts; the default family Inter
    // leads and the rest follow in alphabetical order.
    EXPECT_EQ(config.EnabledAccessibilityFontFamilies,
              (QStringList{"Inter", "Arial", "Comic Sans MS", "Segoe UI", "Verdana"}));
    EXPECT_EQ(config.EnabledAccessibilityReadModes->size(), 4);
    EXPECT_EQ(config.EnabledAccessibilityWeights->size(), 4);
    EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("TrayExit")), QStringLiteral("Exit"));

    app.MainWindow()->close();
    // Lets the event loop run, so the callback may also arrive through a posted event after
    // close() has returned.
    QTest::qWait(20);
    EXPECT_EQ(m_shutdowns, 1);
}

// Three sources are layered: the file gives zoom 3.0, the command line turns the saved SingleLine
// into SingleWord through index 2, and the Belgian Dutch locale fills in the language that neither
// of them set.
TEST_F(AppStartupTest, SettingsFileCommandLineAndCultureMeet)
{
    AppConfig saved;
    saved.ZoomFactor = 3.0;
    saved.SelectedAccessibilityReadMode = ReadModes::SingleLine;
    saved.Screen = 2;
    // An empty list differs from an absent one: absent lists are filled with defaults, as the
    // first test shows with four weights, while this one has to stay empty.
    saved.EnabledAccessibilityWeights = QList<ViewerWeights>{};
    WriteSettings(saved);

    App app(m_factory, [] {});
    app.OnFrameworkInitializationCompleted(
        Environment({"--readmode", "2", "--zoom"}, QLocale(QLocale::Dutch, QLocale::Belgium)));
    const AppConfig& config = app.Config();
    EXPECT_DOUBLE_EQ(config.ZoomFactor, 3.0);                       // from the file; "--zoom" last is ignored
    EXPECT_EQ(config.SelectedAccessibilityReadMode, ReadModes::SingleWord);
    EXPECT_EQ(config.Screen, -1);                                   // never restored
    EXPECT_TRUE(config.EnabledAccessibilityWeights->isEmpty());     // present lists stay
    EXPECT_EQ(config.SelectedLanguage, SupportedLanguages::Nl);     // chosen from the culture and stored
    EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("TrayExit")), QStringLiteral("Sluiten"));
}

TEST_F(AppStartupTest, TheDoneWhenCommandLine)
{
    App app(m_factory, [] {});
    app.OnFrameworkInitializationCompleted(
        Environment({"--language", "1", "--zoom", "2", "--source", "https://example.org"}, QLocale::c()));
    EXPECT_EQ(app.Config().SelectedLanguage, SupportedLanguages::Nl);
    EXPECT_DOUBLE_EQ(app.Config().ZoomFactor, 2.0);
    EXPECT_EQ(app.Config().CustomHtmlSources, QStringList{"https://example.org"});
    EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("ScalingIncrease")), QStringLiteral("Vergroten"));
}

TEST_F(AppStartupTest, AnExplicitLanguageWinsOverTheCulture)
{
    AppConfig saved;
    saved.SelectedLanguage = SupportedLanguages::De;
    WriteSettings(saved);
    App app(m_factory, [] {});
    app.OnFrameworkInitializationCompleted(Environment({}, QLocale(QLocale::Dutch)));
    EXPECT_EQ(app.Config().SelectedLanguage, SupportedLanguages::De);

    // ChooseLanguage both returns the language code and records the choice in the settings it is
    // given. The country plays no part here: German with Austria gives plain "de".
    AppConfig culture;
    EXPECT_EQ(App::ChooseLanguage(culture, QLocale(QLocale::German, QLocale::Austria)), QStringLiteral("de"));
    EXPECT_EQ(culture.SelectedLanguage, SupportedLanguages::De);
}

TEST_F(AppStartupTest, AFailingWindowFallsBackToOneWithDefaultSettings)
{
    // The factory throws on the first request, so startup has to turn to CreateDefaultMainWindow,
    // exactly once, and still show a window whose closing ends the program.
    m_factory.failMainWindow = true;
    App app(m_factory, [this] { ++m_shutdowns; });
    app.OnFrameworkInitializationCompleted(Environment({}));
    EXPECT_EQ(m_factory.mainWindows, 1);
    EXPECT_EQ(m_factory.defaultWindows, 1);
    ASSERT_NE(app.MainWindow(), nullptr);
    EXPECT_TRUE(app.MainWindow()->isVisible());

    app.MainWindow()->close();
    QTest::qWait(20);
    EXPECT_EQ(m_shutdowns, 1);
}

TEST_F(AppStartupTest, ClosingTheMainWindowEndsTheProgramWhateverElseIsOpen)
{
    App app(m_factory, [this] { ++m_shutdowns; });
    app.OnFrameworkInitializationCompleted(Environment({}));
    // A second visible window keeps Qt from seeing the last window closed, so the shutdown has to
    // come from the main window itself.
    QWidget other;
    other.show();
    app.MainWindow()->close();
    QTest::qWait(20);
    EXPECT_EQ(m_shutdowns, 1);
}

TEST_F(AppStartupTest, ServiceInAnyCaseChoosesThePrintServiceWithoutAWindow)
{
    AppConfig saved;
    saved.ZoomFactor = 4.0;
    WriteSettings(saved);
    App app(m_factory, [] {});
    EXPECT_EQ(app.OnFrameworkInitializationCompleted(Environment({"--zoom", "2", "--SerVice"})),
              App::RunMode::PrintService);
    EXPECT_EQ(m_factory.mainWindows, 0);
    EXPECT_EQ(app.MainWindow(), nullptr);
    EXPECT_DOUBLE_EQ(app.Config().ZoomFactor, 1.5);  // the settings file is not read
    qApp->setQuitOnLastWindowClosed(true);
    QTest::qWait(5);  // lets a posted exit pass harmlessly outside an event loop
}

