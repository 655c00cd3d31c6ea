#include "app/StandInMainWindow.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    EXPECT_FALSE(StandInMainWindow::ResolveSource(folder.path()));
    EXPECT_FALSE(StandInMainWindow::ResolveSource(QStringLiteral("example.org")));
    EXPECT_FALSE(StandInMainWindow::ResolveSource(QString()));
}
