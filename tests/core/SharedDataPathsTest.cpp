/*
 * Tests where the program keeps its data: the folders formed from XDG variables or the home
 * folder, and the data folder that a kx_config.json beside the executable can move. Form works on
 * an environment passed in, so it is tested without touching the process. The current data folder
 * is shared by the whole process, so tests that change it use a fixture that restores it. Saving
 * is tested too, because it follows the moved folder.
 */
#include "core/AppConfig.h"
#include "core/AppConfigFile.h"
#include "core/DataFolderFile.h"
#include "core/SharedDataPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

// Starts from an empty environment, so variables of the running process can't affect a result.
QProcessEnvironment Environment(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return environment;
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Puts the data folder back after a test that moves it.
class DataFolderTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT ends the test early, so a moved folder never leaks into the next
    // test.
    void TearDown() override { SharedDataPaths::SetDataDirectory(m_original); }

    // Set when the fixture is constructed, before the test body can move the folder; googletest
    // builds a new fixture for each test.
    const QString m_original = SharedDataPaths::DataDirectory();
};

}  // namespace

TEST(SharedDataPathsTest, FormsTheFoldersFromXdgVariablesOrHome)
{
    // The state path ends in a slash here and the data path doesn't; both must join without a
    // doubled slash.
    const auto set = SharedDataPaths::Form(Environment({{"XDG_DATA_HOME", "/x/data"}, {"XDG_STATE_HOME", "/x/state/"}}),
                                           QStringLiteral("/home/u"));
    EXPECT_EQ(set.DataDirectory, QStringLiteral("/x/data/Tavix/QzoLexora"));
    EXPECT_EQ(set.LocalDataDirectory, QStringLiteral("/x/state/Tavix/QzoLexora"));
    EXPECT_EQ(set.PrintPortPdfPath, QStringLiteral("/x/state/Tavix/QzoLexora/QzoLexoraPrint.pdf"));
    EXPECT_EQ(set.PrintServiceLogPath, QStringLiteral("/x/state/Tavix/QzoLexora/QzoLexoraPrintService.log"));

    // An empty or relative value counts as unset, so rel/state gives
    // /home/u/.local/state/Tavix/QzoLexora.
    for (const auto& environment : {Environment({}), Environment({{"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", "rel/state"}})}) {
        const auto fallback = SharedDataPaths::Form(environment, QStringLiteral("/home/u"));
        EXPECT_EQ(fallback.DataDirectory, QStringLiteral("/home/u/.local/share/Tavix/QzoLexora"));
        EXPECT_EQ(fallback.LocalDataDirectory, QStringLiteral("/home/u/.local/state/Tavix/QzoLexora"));
    }
}

TEST(SharedDataPathsTest, ProcessPathsFollowTheEnvironmentAndCreateNothing)
{
    // Compares by plain joining, so the test run needs both variables set to absolute paths
    // without a trailing slash.
    EXPECT_EQ(SharedDataPaths::DataDirectory(), qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavix/QzoLexora"));
    EXPECT_EQ(SharedDataPaths::LocalDataDirectory(), qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/Tavix/QzoLexora"));
    EXPECT_EQ(SharedDataPaths::SettingsFilePath(), SharedDataPaths::DataDirectory() + QStringLiteral("/settings.json"));
    // Asking for a path must not create its folder. This also requires that no earlier test has
    // saved into the default folders.
    EXPECT_FALSE(QDir(SharedDataPaths::DataDirectory()).exists());
    EXPECT_FALSE(QDir(SharedDataPaths::LocalDataDirectory()).exists());
}

TEST_F(DataFolderTest, DataFolderFileMovesOnlyTheDataFolder)
{
    QTemporaryDir exeFolder;
    QTemporaryDir elsewhere;
    // Taken before the move, to show afterwards that the local folder and print path stay put.
    const QString local = SharedDataPaths::LocalDataDirectory();
    const QString printPort = SharedDataPaths::PrintPortPdfPath();
    // The extra key shows that unknown entries don't stop the data path from being used.
    WriteFile(exeFolder.filePath(QStringLiteral("kx_config.json")),
              QStringLiteral("{\"dataPath\": \"%1\", \"other\": 1}").arg(elsewhere.path()).toUtf8());

    ASSERT_TRUE(DataFolderFile::TryApply(exeFolder.path()));
    EXPECT_EQ(SharedDataPaths::DataDirectory(), elsewhere.path());
    EXPECT_EQ(SharedDataPaths::LocalDataDirectory(), local);
    EXPECT_EQ(SharedDataPaths::PrintPortPdfPath(), printPort);

    AppConfig config;
    config.ZoomFactor = 2.5;
    // Saving takes no path and must pick up the moved folder, which already exists here.
    config.SaveExistingConfig();
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("settings.json"))));
    EXPECT_EQ(AppConfigFile::ReadOrSetAside(SharedDataPaths::SettingsFilePath()), config);
}

TEST_F(DataFolderTest, RelativeDataPathIsTakenBesideTheExecutable)
{
    QTemporaryDir exeFolder;
    WriteFile(exeFolder.filePath(QStringLiteral("kx_config.json")), R"({"dataPath": "portable-data"})");
    ASSERT_TRUE(DataFolderFile::TryApply(exeFolder.path()));
    // The folder is never created, so applying a data path doesn't depend on its existence.
    EXPECT_EQ(SharedDataPaths::DataDirectory(), exeFolder.filePath(QStringLiteral("portable-data")));
}

TEST_F(DataFolderTest, UnusableDataFolderFilesChangeNothing)
{
    QTemporaryDir exeFolder;
    EXPECT_FALSE(DataFolderFile::TryApply(exeFolder.path()));  // no file
    // Covers unreadable text, a missing, null, empty or non-string path, a key in the wrong case
    // and a root that is no object. Each is refused and leaves the folder as it was.
    for (const char* content : {"", "not json", "null", "{}", "{\"dataPath\": null}", "{\"dataPath\": \"\"}",
                                "{\"DataPath\": \"/elsewhere\"}", "{\"dataPath\": 5}", "[\"/elsewhere\"]"}) {
        WriteFile(exeFolder.filePath(QStringLiteral("kx_config.json")), content);
        EXPECT_FALSE(DataFolderFile::TryApply(exeFolder.path())) << content;
        EXPECT_EQ(SharedDataPaths::DataDirectory(), m_original) << content;
    }
}

TEST_F(DataFolderTest, SavingIntoAMissingDataFolderFails)
{
    QTemporaryDir root;
    SharedDataPaths::SetDataDirectory(root.filePath(QStringLiteral("not-there")));
    // Accepts any exception type; what matters is that the save fails openly and doesn't create
    // the folder.
    EXPECT_ANY_THROW(AppConfig().SaveExistingConfig());
    EXPECT_FALSE(QDir(root.filePath(QStringLiteral("not-there"))).exists());
}
