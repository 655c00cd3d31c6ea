/*
 * Checks the print log down to its bytes: the form of a line, UTF-8 without a byte order mark,
 * whole lines from two threads, and silence when nothing can be written. FormatLine is called
 * directly with fixed times; the other tests write through a logger into a temporary folder and
 * then look at the file itself.
 */
#include "print/PrintServiceLogger.h"

#include "support/QtPrinters.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <thread>

using namespace qzo;

TEST(PrintServiceLoggerTest, LineIsTheUniversalSortableTimeTheMessageAndCrLf)
{
    // The 999 ms are cut off, not rounded up to second 08.
    const QDateTime time(QDate(2024, 5, 1), QTime(13, 45, 7, 999), Qt::UTC);
    EXPECT_EQ(PrintServiceLogger::FormatLine(time, "Print service stopped."),
              QStringLiteral("2024-05-01 13:45:07Z Print service stopped.\r\n"));
    // Berlin is two hours ahead of UTC in May, so 15:45 local time must be logged as 13:45Z.
    const QDateTime berlin(QDate(2024, 5, 1), QTime(15, 45, 7), QTimeZone("Europe/Berlin"));
    EXPECT_TRUE(PrintServiceLogger::FormatLine(berlin, "x").startsWith("2024-05-01 13:45:07Z"));
}

TEST(PrintServiceLoggerTest, AppendsUtf8WithoutByteOrderMarkAndCreatesTheFolders)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("a/b/QzoLexoraPrintService.log");
    PrintServiceLogger logger(path);
    logger.Write(QStringLiteral("Öffnen"));
    logger.Write(QStringLiteral("second"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes).split("\r\n");
    ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest after the last break
    const QRegularExpression form(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ "));
    EXPECT_TRUE(form.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Öffnen")));
    EXPECT_TRUE(lines[1].endsWith(" second"));
}

TEST(PrintServiceLoggerTest, LinesFromTwoThreadsNeverInterleave)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("QzoLexoraPrintService.log");
    PrintServiceLogger logger(path);
    const QString longMessage(3000, QLatin1Char('x'));
    const auto writeMany = [&] {
        for (int i = 0; i < 200; ++i) {
            logger.Write(longMessage);
        }
    };
    std::thread other(writeMany);
    writeMany();
    other.join();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Two threads with 200 lines each give 400 line breaks, and so 401 parts with the empty rest.
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 401);
    for (qsizetype i = 0; i < 400; ++i) {
        // 21 bytes of time stamp with its space, then the message, then the carriage return that
        // splitting at the line feed leaves behind.
        ASSERT_EQ(lines[i].size(), 21 + 3000 + 1) << "line " << i;
    }
}

TEST(PrintServiceLoggerTest, ALineThatCannotBeWrittenIsDroppedQuietly)
{
    QTemporaryDir folder;
    // A plain file stands where a folder is needed, so the folders below it cannot be created.
    QFile blocker(folder.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PrintServiceLogger logger(folder.filePath("file/sub/QzoLexoraPrintService.log"));
    logger.Write("lost");  // neither throws nor crashes
    EXPECT_FALSE(QFile::exists(folder.filePath("file/sub/QzoLexoraPrintService.log")));
}
