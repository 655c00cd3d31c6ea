/*
 * Checks how the print service reads its command line, mostly from a table: each case gives
 * arguments and the options expected from them, and one parameterized test compares the two field
 * by field. Expected options are written as changes to fixed defaults, so a case shows only what
 * its arguments alter. Arguments take effect from left to right, which matters because the data
 * folder also sets the port and log paths. Two plain tests cover the choice of the service mode
 * and the real defaults.
 */
#include "print/LexoraPrintService.h"
#include "print/PrintWatcherOptions.h"

#include "support/QtPrinters.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace qzo;

namespace {

PrintWatcherOptions TestDefaults()
{
    // Fixed paths keep the cases independent of user and machine. Fields not set here keep the
    // values of a new PrintWatcherOptions.
    PrintWatcherOptions defaults;
    defaults.LexoraExecutablePath = QStringLiteral("/opt/qzo/qzolexora");
    defaults.DataDirectory = QStringLiteral("/home/a/.local/state/Tavix/QzoLexora");
    defaults.PortFilePath = QStringLiteral("/home/a/.local/state/Tavix/QzoLexora/QzoLexoraPrint.pdf");
    defaults.LogFilePath = QStringLiteral("/home/a/.local/state/Tavix/QzoLexora/QzoLexoraPrintService.log");
    return defaults;
}

struct OptionsCase
{
    const char* name;
    QStringList arguments;
    // The complete result, not just the changes, so an argument that alters a field it has nothing
    // to do with fails the case as well.
    PrintWatcherOptions expected;
};

// Cases print by their name, never as a dump of their bytes.
void PrintTo(const OptionsCase& c, std::ostream* os)
{
    *os << c.name;
}

PrintWatcherOptions With(const std::function<void(PrintWatcherOptions&)>& change)
{
    PrintWatcherOptions options = TestDefaults();
    change(options);
    return options;
}

class PrintWatcherOptionsTest : public ::testing::TestWithParam<OptionsCase>
{
};

} // namespace

TEST_P(PrintWatcherOptionsTest, ReadsTheCommandLine)
{
    const OptionsCase& c = GetParam();
    const PrintWatcherOptions read = PrintWatcherOptions::FromCommandLine(c.arguments, TestDefaults());
    EXPECT_EQ(read.LexoraExecutablePath, c.expected.LexoraExecutablePath);
    EXPECT_EQ(read.DataDirectory, c.expected.DataDirectory);
    EXPECT_EQ(read.PortFilePath, c.expected.PortFilePath);
    EXPECT_EQ(read.LogFilePath, c.expected.LogFilePath);
    EXPECT_EQ(read.ExpectedUserSid, c.expected.ExpectedUserSid);
    EXPECT_EQ(read.SystemRelaunchAttempted, c.expected.SystemRelaunchAttempted);
    EXPECT_EQ(read.Once, c.expected.Once);
}

// Arguments the parser does not know are skipped without an error: --service in the first case,
// and in the third --DATA-DIR, which therefore claims no value and leaves /x to be skipped too.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintWatcherOptionsTest,
    ::testing::Values(
        OptionsCase{"NothingKeepsTheDefaults", {"--service"}, TestDefaults()},
        OptionsCase{"OnceAndTheRelaunchMarker",
                    {"--once", "--system-relaunch-attempted"},
                    With([](auto& o) {
                        o.Once = true;
                        o.SystemRelaunchAttempted = true;
                    })},
        OptionsCase{"OptionNamesAreCaseSensitive", {"--Once", "--DATA-DIR", "/x"}, TestDefaults()},
        OptionsCase{"DataDirMovesPortAndLog",
                    {"--data-dir", "/print"},
                    With([](auto& o) {
                        o.DataDirectory = "/print";
                        // Neither path was given; both are built anew from the new folder and
                        // their standard file names.
                        o.PortFilePath = "/print/QzoLexoraPrint.pdf";
                        o.LogFilePath = "/print/QzoLexoraPrintService.log";
                    })},
        OptionsCase{"PortFileAfterDataDirWins",
                    {"--data-dir", "/print", "--port-file", "/spool/job.pdf"},
                    With([](auto& o) {
                        o.DataDirectory = "/print";
                        // Read after --data-dir, the port file replaces the derived path, while
                        // the log stays in the new folder.
                        o.PortFilePath = "/spool/job.pdf";
                        o.LogFilePath = "/print/QzoLexoraPrintService.log";
                    })},
        OptionsCase{"DataDirAfterPortFileWins",
                    {"--port-file", "/spool/job.pdf", "--data-dir", "/print"},
                    With([](auto& o) {
                        o.DataDirectory = "/print";
                        // The same two options the other way round: --data-dir derives the port
                        // path again, and the earlier /spool/job.pdf is lost.
                        o.PortFilePath = "/print/QzoLexoraPrint.pdf";
                        o.LogFilePath = "/print/QzoLexoraPrintService.log";
                    })},
        OptionsCase{"LastValueOptionIsIgnored", {"--once", "--log-file"}, With([](auto& o) { o.Once = true; })},
        OptionsCase{"BlankValueIsConsumedAndChangesNothing",
                    {"--log-file", "  ", "--once"},
                    With([](auto& o) { o.Once = true; })},
        OptionsCase{"ValueThatLooksLikeAnOptionIsAValue",
                    {"--lexora-exe", "--once"},
                    With([](auto& o) { o.LexoraExecutablePath = "--once"; })},
        OptionsCase{"ExeLogAndExpectedUser",
                    {"--lexora-exe", "/bin/q", "--log-file", "/tmp/p.log", "--expected-user-sid", "s-1-22-1-1000"},
                    With([](auto& o) {
                        o.LexoraExecutablePath = "/bin/q";
                        o.LogFilePath = "/tmp/p.log";
                        // The value is kept in the letter case in which it was given.
                        o.ExpectedUserSid = "s-1-22-1-1000";
                    })}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

TEST(LexoraPrintServiceTest, ServiceInAnyLetterCaseChoosesThePrintService)
{
    EXPECT_TRUE(LexoraPrintService::ShouldRun({"--zoom", "2", "--SERVICE"}));
    EXPECT_TRUE(LexoraPrintService::ShouldRun({"--sErViCe"}));
    EXPECT_FALSE(LexoraPrintService::ShouldRun({}));
    // The whole argument has to match, with two plain hyphens: a single hyphen, an attached value,
    // no hyphen or a long dash does not count.
    EXPECT_FALSE(LexoraPrintService::ShouldRun({"-service", "--service=1", "service", "—service"}));
}

TEST(PrintWatcherOptionsDefaultsTest, DefaultsAreTheLocalFolderFilesAndTheRunningExecutable)
{
    // Without a second argument the real defaults apply. Their folder depends on the user, so the
    // port and log paths are checked only by file name and, for the port, by its place in the data
    // folder.
    const PrintWatcherOptions options = PrintWatcherOptions::FromCommandLine({});
    EXPECT_TRUE(options.PortFilePath.endsWith("/QzoLexoraPrint.pdf"));
    EXPECT_TRUE(options.LogFilePath.endsWith("/QzoLexoraPrintService.log"));
    EXPECT_TRUE(options.PortFilePath.startsWith(options.DataDirectory + "/"));
    EXPECT_EQ(options.LexoraExecutablePath, QCoreApplication::applicationFilePath());
}
