/*
 * Checks how StandInMainWindow turns a startup argument into an address and what it leaves on disk
 * when it closes. The first test resolves sources without creating a window; the second opens and
 * closes two windows against a temporary data directory, one built without settings and one with
 * them. The settings file is inspected only after closing, since that is when it is written.
 */
#include "app/StandInMainWindow.h"

#include "core/AppConfigFile.h"
#include "core/SharedDataPaths.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qzo;

TEST(StandInMainWindowTest, StartupSourcesAreAddressesOrExistingFiles)
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("page one.html"));
    QFile page(file);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>hi</p>");
    page.close();

    EXPECT_EQ(StandInMainWindow::ResolveSource(QStringLiteral("https://example.org/a?b=1")),
              QUrl(QStringLiteral("https://example.org/a?b=1")));
    EXPECT_EQ(StandInMainWindow::ResolveSource(file), QUrl::fromLocalFile(file));
    EXPECT_EQ(StandInMainWindow::ResolveSource(QStringLiteral("file:///tmp/x.pdf")),
              QUrl(QStringLiteral("file:///tmp/x.pdf")));

    // Neither an address nor an existing file: the error page.
    EXPECT_FALSE(StandInMainWindow::ResolveSource(QDir(folder.path()).filePath(QStringLiteral("missing.pdf"))));
    // The folder exists, but only a file is accepted; the host name below has no scheme, unlike
    // the address that resolves above.
    EXPECT_FALSE(StandInMainWindow::ResolveSource(folder.path()));
    EXPECT_FALSE(StandInMainWindow::ResolveSource(QStringLiteral("example.org")));
    EXPECT_FALSE(StandInMainWindow::ResolveSource(QString()));
}

TEST(StandInMainWindowTest, ClosingWritesTheSettingsUnlessRunningOnDefaults)
{
    QTemporaryDir folder;
    const QString previous = SharedDataPaths::DataDirectory();
    const QString dataFolder = QDir(folder.path()).filePath(QStringLiteral("data"));
    // The test does not create this folder itself, so saving must also work when it starts out
    // missing.
    SharedDataPaths::SetDataDirectory(dataFolder);

    {
        StandInMainWindow fallback;
        fallback.show();
        fallback.close();
    }
    EXPECT_FALSE(QFile::exists(SharedDataPaths::SettingsFilePath()));

    AppConfig config;
    config.ZoomFactor = 2.0;
    config.CustomHtmlSources = {QStringLiteral("about:blank")};
    {
        StandInMainWindow window(config, true);
        window.show();
        QTest::qWait(50);
        window.close();
    }
    const AppConfig saved = AppConfigFile::Read(SharedDataPaths::SettingsFilePath());
    EXPECT_DOUBLE_EQ(saved.ZoomFactor, 2.0);
    // No width was set above, so its presence shows that the window's placement was recorded as
    // well.
    EXPECT_TRUE(saved.PrefWindowWidth.has_value());
    EXPECT_TRUE(saved.CustomHtmlSources.isEmpty());  // the sources are not stored

    SharedDataPaths::SetDataDirectory(previous);
}
