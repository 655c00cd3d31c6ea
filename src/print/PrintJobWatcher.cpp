/*
 * Turns a finished print in the port file into a PDF of its own and hands that to the launcher.
 * Run makes one pass at once and then one after each reported change, until it is cancelled. A
 * pass polls the port file until it passes the completion test, then copies it, deletes it and
 * launches the copy. The test counts unchanged tries in a Stability value that lives for one wait,
 * so nothing is carried over from one job to the next.
 */
#include "print/PrintJobWatcher.h"

#include "print/LexoraLauncher.h"
#include "print/PrintServiceLogger.h"
#include "print/PrintServicePlatform.h"
#include "print/PrintWatcherOptions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <stdexcept>

namespace qzo {

namespace {

void CreateFolder(const QString& folder)
{
    // mkpath also succeeds when the folder already exists, so repeated calls do no harm.
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error("The folder " + QFile::encodeName(folder).toStdString() + " could not be created.");
    }
}

} // namespace

// Keeps references only, so all four arguments must outlive the watcher.
PrintJobWatcher::PrintJobWatcher(const PrintWatcherOptions& options, LexoraLauncher& launcher, PrintServiceLogger& logger,
                                 const PrintServicePlatform& platform)
    : m_options(options)
    , m_launcher(launcher)
    , m_logger(logger)
    , m_platform(platform)
{
}

void PrintJobWatcher::Run(const CancellationToken& cancellation)
{
    CreateFolder(m_options.DataDirectory);
    m_logger.Write(QStringLiteral("Print service started. Directory=") + m_options.DataDirectory + QStringLiteral(" Port=")
                   + m_options.PortFilePath + QStringLiteral(" Exe=") + m_options.LexoraExecutablePath);
    // Handles a job that is already in the port file, because the watch below is created only
    // after this pass.
    ProcessPendingPrintJob(cancellation);

    const qsizetype slash = m_options.PortFilePath.lastIndexOf(QLatin1Char('/'));
    // For "/spool/job.pdf" the last slash is at 6, which gives the folder "/spool" and the name
    // "job.pdf". For "/job.pdf" it is at 0, where left(0) would give an empty folder, hence the
    // explicit "/".
    const QString folder = slash < 0 ? m_options.DataDirectory : slash == 0 ? QStringLiteral("/") : m_options.PortFilePath.left(slash);
    const QString fileName = m_options.PortFilePath.mid(slash + 1);
    if (fileName.trimmed().isEmpty()) {
        m_logger.Write(QStringLiteral("Print service stopped because the print port file name could not be resolved."));
        return;
    }
    const std::unique_ptr<IFileChangeWatch> watch = m_platform.WatchFile(folder, fileName);
    while (!cancellation.IsCancellationRequested()) {
        // A wait that ends without a change goes back to the loop condition, so cancellation is
        // checked again after each wait.
        if (watch->WaitForChange(ChangeWait, cancellation) != IFileChangeWatch::WaitResult::Changed) {
            continue;
        }
        if (!m_platform.Clock->Sleep(SettleDelay, cancellation)) {
            break;
        }
        ProcessPendingPrintJob(cancellation);
    }
    m_logger.Write(QStringLiteral("Print service stopped."));
}

void PrintJobWatcher::ProcessPendingPrintJob(const CancellationToken& cancellation)
{
    CreateFolder(m_options.DataDirectory);
    const std::optional<QString> path = WaitForPrintedPdf(m_options.PortFilePath, cancellation);
    if (!path) {
        return;
    }
    const QString copyPath = BuildPrintedPdfCopyPath();
    // QFile::copy does not overwrite, so a file with the same name has to go first.
    if (QFileInfo::exists(copyPath) && !QFile::remove(copyPath)) {
        m_logger.Write(QStringLiteral("Failed to process printed PDF: ") + copyPath + QStringLiteral(" cannot be replaced."));
        return;
    }
    QFile port(*path);
    if (!port.copy(copyPath)) {
        m_logger.Write(QStringLiteral("Failed to process printed PDF: ") + port.errorString());
        return;
    }
    // The port file is removed only after the copy succeeded, so a failed copy leaves the job in
    // place. The launch in turn needs the removal, so a job that is still in the port file is not
    // opened.
    if (!port.remove()) {
        m_logger.Write(QStringLiteral("Failed to process printed PDF: ") + port.errorString());
        return;
    }
    const qint64 length = QFileInfo(copyPath).size();
    m_logger.Write(QStringLiteral("Detected printed PDF: ") + *path + QStringLiteral(" Copied=") + copyPath
                   + QStringLiteral(" Bytes=") + QString::number(length));
    m_launcher.Launch(copyPath);
}

std::optional<QString> PrintJobWatcher::WaitForPrintedPdf(const QString& path, const CancellationToken& cancellation)
{
    Stability stability;
    for (int attempt = 0; attempt < MaximumTries; ++attempt) {
        if (cancellation.IsCancellationRequested()) {
            return std::nullopt;
        }
        if (TryOpenStableFile(path, stability)) {
            return path;
        }
        if (!m_platform.Clock->Sleep(RetryDelay, cancellation)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool PrintJobWatcher::TryOpenStableFile(const QString& path, Stability& stability)
{
    const std::optional<FileSnapshot> snapshot = m_platform.Files->Snapshot(path);
    if (!snapshot || snapshot->Length <= 0) {
        return false;
    }
    const auto restart = [&] {
        stability.StableCount = 0;
        stability.LastLength = snapshot->Length;
        stability.LastWriteTime = snapshot->LastWriteUtc;
    };
    // A write time ahead of the clock gives a negative age and counts as too young as well.
    if (m_platform.Clock->UtcNow() - snapshot->LastWriteUtc < MinimumAge) {
        restart();
        return false;
    }
    const std::unique_ptr<QIODevice> stream = m_platform.Files->OpenExclusive(path);
    if (!stream) {
        restart();
        return false;
    }
    // The initial length of -1 matches no file. A file that is old enough and free from the first
    // try on therefore only sets the baseline there, and the count runs 0, 1, 2, 3, 4, 5 over six
    // tries. A new length or write time puts it back to 0.
    if (snapshot->Length != stability.LastLength || snapshot->LastWriteUtc != stability.LastWriteTime) {
        restart();
    } else {
        ++stability.StableCount;
    }
    // The tail is read only once the count is reached; without the marker the count keeps growing
    // and each later try reads the tail again.
    return stability.StableCount >= RequiredStableTries && HasPdfEndMarker(*stream);
}

bool PrintJobWatcher::HasPdfEndMarker(QIODevice& stream)
{
    const qint64 position = stream.pos();
    const qint64 length = stream.size();
    const qint64 count = std::min(length, EndMarkerWindow);
    bool found = false;
    // With 10000 bytes this seeks to 5904 and reads 4096; a file of 900 bytes is read whole from
    // 0.
    if (count > 0 && stream.seek(length - count)) {
        const QByteArray tail = stream.read(count);
        found = tail.contains("%%EOF");
    }
    stream.seek(position);
    return found;
}

QString PrintJobWatcher::BuildPrintedPdfCopyPath() const
{
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_platform.Clock->UtcNow().time_since_epoch());
    // UTC keeps the names in time order across clock changes for daylight saving; a time of
    // 13:45:07.042 ends the name in "134507-042.pdf".
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(sinceEpoch.count(), Qt::UTC);
    return QDir(m_options.DataDirectory)
        .filePath(QStringLiteral("QzoLexoraPrint-") + QLocale::c().toString(now, QStringLiteral("yyyyMMdd-HHmmss-zzz"))
                  + QStringLiteral(".pdf"));
}

} // namespace qzo
