/*
 * Tests when the print watcher takes a printed PDF as finished, with a clock and a file source
 * that the tests set by hand, so no case waits in real time. The fixture puts both fakes into the
 * platform given to each watcher; a test then writes content with a chosen time, tries or waits,
 * and checks the result or the fakes' counters. To be accepted, a file must be four seconds old,
 * unchanged over five counted tries, free to open and end in the PDF end marker. The last suite
 * checks the search for that marker alone, on buffers in memory.
 */
#include "print/PrintJobWatcher.h"

#include "FakeExclusiveFileAccess.h"
#include "FakeProcessStarter.h"
#include "ManualClock.h"
#include "platform/CancellationSource.h"
#include "print/LexoraLauncher.h"
#include "print/PrintServiceLogger.h"
#include "print/PrintServicePlatform.h"
#include "print/PrintWatcherOptions.h"

#include <QBuffer>
#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

using namespace qzo;
using namespace std::chrono_literals;

namespace {

const QByteArray kPdf = "%PDF-1.7\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";

class PrintJobCompletionTest : public ::testing::Test
{
protected:
    // The member initialisers have already run, so m_clock and m_files exist here. The tests keep
    // these pointers and change the fakes between a watcher's tries.
    PrintJobCompletionTest()
        : m_logger(m_folder.filePath("log.txt"))
        , m_launcher(m_options, m_logger, m_starter)
    {
        m_options.DataDirectory = m_folder.path();
        m_options.PortFilePath = m_folder.filePath("QzoLexoraPrint.pdf");
        m_platform.Clock = m_clock;
        m_platform.Files = m_files;
    }

    // Tries once a second, like a wait does, until accepted; the number of the accepting try or 0.
    // What the tries saw carries over to the next call, as within one wait.
    int TriesUntilAccepted(int limit)
    {
        PrintJobWatcher watcher(m_options, m_launcher, m_logger, m_platform);
        for (int attempt = 1; attempt <= limit; ++attempt) {
            if (watcher.TryOpenStableFile("port", m_stability)) {
                return attempt;
            }
            // Only a refused try moves the clock, so try n looks at the file n - 1 seconds after
            // the first.
            m_clock->now += 1s;
        }
        return 0;
    }

    // The order of the members matters: the log path needs the folder, and the launcher takes the
    // options, logger and starter declared before it.
    QTemporaryDir m_folder;
    PrintWatcherOptions m_options;
    PrintServiceLogger m_logger;
    FakeProcessStarter m_starter;
    LexoraLauncher m_launcher;
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    std::shared_ptr<FakeExclusiveFileAccess> m_files = std::make_shared<FakeExclusiveFileAccess>();
    PrintServicePlatform m_platform;
    PrintJobWatcher::Stability m_stability;
};

} // namespace

TEST_F(PrintJobCompletionTest, AJobAlreadyOldIsAcceptedOnTheSixthTry)
{
    // An hour is far past the age limit, so only the count decides: try 1 records, tries 2 to 6
    // find the same size and time and count 1 to 5.
    m_files->Write(kPdf, m_clock->now - 1h);
    EXPECT_EQ(TriesUntilAccepted(20), 6);  // the first try only records what it saw
}

TEST_F(PrintJobCompletionTest, AFreshJobIsAcceptedFiveTriesAfterItIsFourSecondsOld)
{
    m_files->Write(kPdf, m_clock->now);
    // Tries 1-4 see it younger than 4 s; try 5 is the first past the age check and counts 1.
    EXPECT_EQ(TriesUntilAccepted(20), 9);
}

TEST_F(PrintJobCompletionTest, AFileHeldOpenElsewhereIsNotAcceptedAndCountsAgainOnceReleased)
{
    m_files->Write(kPdf, m_clock->now - 1h);
    m_files->inUse = true;
    // Ten tries are enough for a free file, so being in use is all that holds it back. The count
    // stays at 0 meanwhile, which is why five more tries are needed below.
    EXPECT_EQ(TriesUntilAccepted(10), 0);
    m_files->inUse = false;
    EXPECT_EQ(TriesUntilAccepted(10), 5);  // the busy tries recorded size and time already
}

TEST_F(PrintJobCompletionTest, AFileThatGrowsEverySecondIsNeverAccepted)
{
    PrintJobWatcher watcher(m_options, m_launcher, m_logger, m_platform);
    PrintJobWatcher::Stability stability;
    m_files->Write(kPdf, m_clock->now - 1h);
    for (int attempt = 0; attempt < 30; ++attempt) {
        EXPECT_FALSE(watcher.TryOpenStableFile("port", stability));
        m_clock->now += 1s;
        // The modification time moves on by a second in each round, so no try can match the one
        // before.
        m_files->Write("%%EOF\n", m_clock->now - 5s);  // old enough, but never the same twice
    }
    EXPECT_EQ(stability.StableCount, 0);
}

TEST_F(PrintJobCompletionTest, AMissingOrEmptyFileRecordsNothing)
{
    PrintJobWatcher watcher(m_options, m_launcher, m_logger, m_platform);
    PrintJobWatcher::Stability stability;
    EXPECT_FALSE(watcher.TryOpenStableFile("port", stability));
    m_files->Write({}, m_clock->now - 1h);
    EXPECT_FALSE(watcher.TryOpenStableFile("port", stability));
    EXPECT_EQ(stability.LastLength, -1);
    // Both files are turned away on the snapshot alone, before an exclusive open is tried.
    EXPECT_EQ(m_files->opens, 0);
}

TEST_F(PrintJobCompletionTest, AStableFileWithoutTheEndMarkerIsNeverAccepted)
{
    m_files->Write("%PDF-1.7\nstill being written", m_clock->now - 1h);
    EXPECT_EQ(TriesUntilAccepted(30), 0);
}

TEST_F(PrintJobCompletionTest, WaitGivesUpAfter120TriesASecondApart)
{
    PrintJobWatcher watcher(m_options, m_launcher, m_logger, m_platform);
    EXPECT_EQ(watcher.WaitForPrintedPdf("port", CancellationToken()), std::nullopt);
    // Each try takes one snapshot and is followed by one sleep, the last try included, so a wait
    // without a file lasts 120 s on this clock.
    EXPECT_EQ(m_files->snapshots, 120);
    EXPECT_EQ(m_clock->sleeps, 120);

    m_files->Write(kPdf, m_clock->now - 1h);
    EXPECT_EQ(watcher.WaitForPrintedPdf("port", CancellationToken()), std::optional<QString>("port"));
}

TEST_F(PrintJobCompletionTest, WaitEndsAtOnceOnCancellation)
{
    PrintJobWatcher watcher(m_options, m_launcher, m_logger, m_platform);
    CancellationSource cancellation;
    cancellation.Cancel();
    m_files->Write(kPdf, m_clock->now - 1h);
    EXPECT_EQ(watcher.WaitForPrintedPdf("port", cancellation.Token()), std::nullopt);
    // No snapshot means that the token is checked before the first look, so even a finished file
    // is not taken.
    EXPECT_EQ(m_files->snapshots, 0);
}

TEST_F(PrintJobCompletionTest, CopyNameIsTheUtcTimeToTheMillisecond)
{
    const QDateTime time(QDate(2024, 5, 1), QTime(13, 45, 7, 42), Qt::UTC);
    m_clock->now = std::chrono::system_clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
    PrintJobWatcher watcher(m_options, m_launcher, m_logger, m_platform);
    EXPECT_EQ(watcher.BuildPrintedPdfCopyPath(), m_folder.filePath("QzoLexoraPrint-20240501-134507-042.pdf"));
}

namespace {

struct MarkerCase
{
    const char* name;
    QByteArray content;
    bool found;
};

// Cases print by their name, never as a dump of their bytes.
void PrintTo(const MarkerCase& c, std::ostream* os)
{
    *os << c.name;
}

class PdfEndMarkerTest : public ::testing::TestWithParam<MarkerCase>
{
};

} // namespace

TEST_P(PdfEndMarkerTest, LooksOnlyInTheLast4096BytesAndKeepsThePosition)
{
    QByteArray content = GetParam().content;
    QBuffer stream(&content);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // Starting away from 0 exposes a position that is reset instead of restored; the empty case
    // can only start at 0.
    stream.seek(std::min<qint64>(3, content.size()));
    const qint64 before = stream.pos();
    EXPECT_EQ(PrintJobWatcher::HasPdfEndMarker(stream), GetParam().found);
    EXPECT_EQ(stream.pos(), before);
}

// The marker has 5 bytes, so with 4091 bytes after it it just fits the searched 4096; with 4092
// its first % falls outside and the rest no longer matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfEndMarkerTest,
    ::testing::Values(MarkerCase{"AtTheEnd", kPdf, true},
                      MarkerCase{"Followed4091Bytes", QByteArray(9000, 'a') + "%%EOF" + QByteArray(4091, 'b'), true},
                      MarkerCase{"Followed4092Bytes", QByteArray(9000, 'a') + "%%EOF" + QByteArray(4092, 'b'), false},
                      MarkerCase{"OnlyTheMarker", "%%EOF", true},
                      MarkerCase{"FourBytes", "%%EO", false},
                      MarkerCase{"Empty", QByteArray(), false},
                      MarkerCase{"OnlyAnEarlierRevisionEnds", "%%EOF" + QByteArray(5000, 'c'), false}),
    [](const ::testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });
