#include "app/App.h"
#include "app/LexoraWindowFactory.h"
#include "app/TerminationSignalWatcher.h"
#include "browser/LexoraWindow.h"
#include "browser/pdf/WindowPdfWorkflow.h"
#include "core/SharedDataPaths.h"
#include "core/pipe/NamedPipeServer.h"
#include "support/LocalHttpServer.h"
#include "support/TestPdfWriter.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qzo;
using test::TestPdfWriter;

namespace {

// Writes command lines into the browser's pipe, over and over, until told to stop.
class PipeCommandClient
{
public:
    PipeCommandClient(QString socketPath, QByteArray lines)
        : m_thread([this, path = socketPath.toUtf8(), lines = std::move(lines)] {
            while (!m_stop) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::memcpy(address.sun_path, path.constData(), std::min<std::size_t>(path.size() + 1, sizeof address.sun_path));
                if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                    && ::send(fd, lines.constData(), lines.size(), MSG_NOSIGNAL) == lines.size())
                    ++m_sent;
                ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    {
    }
    ~PipeCommandClient()
    {
        m_stop = true;
        m_thread.join();
    }
    int Sent() const { return m_sent; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_sent{0};
    std::thread m_thread;
};

class StartupWithPdfSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        m_previousData = SharedDataPaths::DataDirectory();
        SharedDataPaths::SetDataDirectory(m_data.path());
    }
    void TearDown() override { SharedDataPaths::SetDataDirectory(m_previousData); }

    QString Save(const QByteArray& bytes, const QString& name)
    {
        const QString path = m_data.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static TestPdfWriter SmallPdf(bool locked = false)
    {
        TestPdfWriter pdf;
        pdf.AddPage().Text(72, 700, 12, QStringLiteral("A short report for the start-up."));
        pdf.AddPage().Text(72, 700, 12, QStringLiteral("Its second page."));
        pdf.SetPasswordProtected(locked);
        return pdf;
    }

    // The converted files in the data folder.
    QStringList ConvertedFiles() const
    {
        QStringList files;
        QDirIterator it(QDir(m_data.path()).filePath(QStringLiteral("Temp/HTML")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    static AppEnvironment Environment(QStringList arguments)
    {
        AppEnvironment environment;
        environment.Arguments = std::move(arguments);
        environment.DefaultFontFamily = QStringLiteral("Inter");
        return environment;
    }

    QTemporaryDir m_data;
    QString m_previousData;
};

} // namespace

// The browser started with a PDF (a sound one, a locked one, a file that is no PDF, one on a web
// server) while pipe commands arrive during the start-up: the window comes up, offers the
// conversion and ends cleanly when the session ends, start after start. The number of starts per
// source is QZO_PDF_STARTUP_STARTS (two by default); run under the sanitizers (make test-asan) it
// finds any work left to run on what the start-up or a command has freed.
TEST_F(StartupWithPdfSourceTest, EveryStartWithAPdfSourceOffersTheConversionAndEndsCleanly)
{
    test::LocalHttpServer server;
    server.SetRoute(QStringLiteral("/files/report.pdf"),
                    {200, SmallPdf().Bytes(), 0, QByteArrayLiteral("application/pdf")});
    const QStringList sources{
        Save(SmallPdf().Bytes(), QStringLiteral("report.pdf")),
        Save(SmallPdf(true).Bytes(), QStringLiteral("locked.pdf")),
        Save(QByteArrayLiteral("This is a letter, not a PDF.\n"), QStringLiteral("letter.pdf")),
        server.Url(QStringLiteral("/files/report.pdf")).toString(),
    };
    const int starts = qEnvironmentVariableIsSet("QZO_PDF_STARTUP_STARTS")
                           ? qEnvironmentVariableIntValue("QZO_PDF_STARTUP_STARTS")
                           : 2;
    for (const QString& source : sources) {
        for (int start = 0; start < starts; ++start) {
            SCOPED_TRACE(source.toStdString() + ", start " + std::to_string(start + 1));
            int shutdowns = 0;
            {
                LexoraWindowFactory factory;
                App app(factory, [&] { ++shutdowns; });
                app.OnFrameworkInitializationCompleted(Environment({QStringLiteral("--source"), source}));
                auto* window = qobject_cast<LexoraWindow*>(app.MainWindow());
                ASSERT_NE(window, nullptr);
                ASSERT_TRUE(QTest::qWaitFor([&] { return window->PipeServer() != nullptr; }, 60000));
                // The commands arrive while the start-up goes on: reading settings, and the source again.
                const QByteArray lines = QStringLiteral("--zoomin\n--colorassist\n--weight\n--source %1\n--zoomout\n")
                                             .arg(source)
                                             .toUtf8();
                PipeCommandClient client(window->PipeServer()->SocketPath(), lines);
                EXPECT_TRUE(QTest::qWaitFor([&] { return window->PdfWorkflow().IsConversionDialogOpen(); }, 60000));
                QTest::qWait(200);  // a few more commands on top of the offer
                app.EndSession();
                EXPECT_TRUE(QTest::qWaitFor([&] { return shutdowns == 1; }, 10000));
                EXPECT_FALSE(window->isVisible());
            }
            // What the window left behind runs now, after it went.
            QTest::qWait(50);
        }
    }
}

// SIGTERM during the conversion of a long PDF closes the window, and the conversion stops at its
// next page: its worker ends at once, so nothing keeps the program from ending, and no converted
// file stays behind.
TEST_F(StartupWithPdfSourceTest, SigtermDuringALongConversionStopsItWithoutLeavingFiles)
{
    TestPdfWriter pdf;
    for (int number = 1; number <= 300; ++number) {
        TestPdfWriter::Page& page = pdf.AddPage();
        for (int line = 0; line < 30; ++line)
            page.Text(72, 740 - 22 * line, 11, QStringLiteral("Line %1 of page %2 of a long report.").arg(line).arg(number));
    }
    const QString path = m_data.filePath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(pdf.Save(path));

    int shutdowns = 0;
    {
        LexoraWindowFactory factory;
        App app(factory, [&] { ++shutdowns; });
        app.OnFrameworkInitializationCompleted(Environment({}));
        auto* window = qobject_cast<LexoraWindow*>(app.MainWindow());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsOpenedSequenceComplete(); }, 60000));
        TerminationSignalWatcher watcher([&](int) { app.EndSession(); });

        QCoro::Task<> conversion = window->PdfWorkflow().ConvertPdfToLexoraHtmlAsync(path);
        ASSERT_TRUE(window->PdfWorkflow().IsConversionRunning());
        QTest::qWait(100);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shutdowns == 1; }, 10000));
        QElapsedTimer ended;
        ended.start();
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(60000));
        RecordProperty("WorkerEndedAfterCloseMs", int(ended.elapsed()));
    }
    EXPECT_TRUE(ConvertedFiles().isEmpty()) << ConvertedFiles().join(u' ').toStdString();
}
