/*
 * Checks in which folder the open dialog starts, first on the bare rule with folder lookups
 * supplied by lambdas, then through the window's real file dialog. The folder of the last chosen
 * file comes first, then Documents, then home, and a folder that does not exist is passed over.
 * The window test runs the asynchronous open command three times in a row, and each run relies on
 * what the one before left remembered.
 */
#include "browser/LexoraWindow.h"
#include "browser/OpenDialogStartFolder.h"
#include "core/AppConfig.h"
#include "core/SharedDataPaths.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace qzo {
namespace {

constexpr int kTimeoutMs = 60000;

TEST(OpenDialogStartFolder, StartsInTheFolderLastUsedElseDocumentsElseHome)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("home/Documents")) && dir.mkpath(QStringLiteral("reports")));
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString documents = dir.filePath(QStringLiteral("home/Documents"));
    const QString reports = dir.filePath(QStringLiteral("reports"));
    // The lambda captures this by reference, so a later change reaches the same object without
    // building a new one.
    QString documentsAnswer = documents;
    OpenDialogStartFolder folder([&] { return documentsAnswer; }, [&] { return home; });

    EXPECT_EQ(folder.StartFolder(), documents);
    // Only the folder part is kept. Letter.pdf is never created, so the file itself need not
    // exist.
    folder.RememberChosenFile(QDir(reports).filePath(QStringLiteral("Letter.pdf")));
    EXPECT_EQ(folder.StartFolder(), reports);
    folder.RememberChosenFile(QString());
    EXPECT_EQ(folder.StartFolder(), reports) << "nothing chosen changes nothing";

    // A last folder that is gone, then no Documents folder: the next in line.
    ASSERT_TRUE(QDir(reports).removeRecursively());
    // The remembered path is still set, but its folder is gone, so existence has to be tested when
    // the start folder is asked for.
    EXPECT_EQ(folder.StartFolder(), documents);
    documentsAnswer.clear();
    EXPECT_EQ(folder.StartFolder(), home);
    // A Documents path that is named but missing on disk counts the same as an empty one.
    documentsAnswer = dir.filePath(QStringLiteral("home/Missing"));
    EXPECT_EQ(folder.StartFolder(), home);
}

// The open command's dialog starts in the Documents folder, then in the folder of the file chosen
// last, never in the folder the program was started from.
TEST(OpenDialogStartFolder, TheOpenDialogOfTheWindowStartsThere)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    SharedDataPaths::SetDataDirectory(data.path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(QDir::homePath())) << "the tests' own home folder";
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString folder = QDir(data.path()).filePath(QStringLiteral("letters"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString page = QDir(folder).filePath(QStringLiteral("Notes.html"));
    {
        // The inner block closes the file, so its content is on disk before the dialog offers it.
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html><html><body><p>Notes</p></body></html>");
    }

    AppConfig config;
    LexoraWindowServices services;
    services.DataFolder = data.path();
    services.PipeBaseName.clear();
    auto window = std::make_unique<LexoraWindow>(config, std::move(services));
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsOpenedSequenceComplete() && window->IsInteractiveStartupComplete(); }, kTimeoutMs));

    // Runs the command and answers its dialog with a file, or cancels it; gives the dialog's start folder.
    const auto openWith = [&](const QString& file) {
        // The task stays in a local while the dialog is open, so that its end can be waited for
        // after the answer.
        QCoro::Task<> opening = window->OpenPdfDocumentAsync();
        QFileDialog* dialog = nullptr;
        // Each poll assigns the pointer anew, so it is still null if no dialog turned up. EXPECT
        // is used because ASSERT cannot return from a lambda that gives a value, hence the check
        // by hand that follows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (dialog = window->findChild<QFileDialog*>()) && dialog->isVisible(); }, kTimeoutMs));
        if (!dialog)
            return QString();
        // Read before the dialog is answered, since choosing a file changes its directory. The
        // canonical form resolves symbolic links, so two spellings of one folder compare equal.
        const QString start = QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
        if (file.isEmpty()) {
            dialog->reject();
        } else {
            dialog->setDirectory(QFileInfo(file).absolutePath());
            dialog->selectFile(QFileInfo(file).fileName());
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // call through the base still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        }
        // The command must finish taking in the answer before the next run starts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opening.isReady(); }, kTimeoutMs));
        return start;
    };
    EXPECT_EQ(openWith(page), QFileInfo(documents).canonicalFilePath());
    // This run shows the folder left by the first one and then cancels; the run after it shows
    // that cancelling changed nothing.
    EXPECT_EQ(openWith(QString()), QFileInfo(folder).canonicalFilePath());
    EXPECT_EQ(openWith(QString()), QFileInfo(folder).canonicalFilePath()) << "a cancelled dialog keeps it";
}

} // namespace
} // namespace qzo
