#pragma once

#include "platform/CancellationToken.h"

#include <QIODevice>
#include <QString>

#include <chrono>
#include <optional>

namespace qzo {

class LexoraLauncher;
class PrintServiceLogger;
struct PrintServicePlatform;
struct PrintWatcherOptions;

// Watches the printer-port file on the print service's worker thread: waits until a job in it is
// complete, copies it under a time-stamped name, deletes the port file and opens the copy.
class PrintJobWatcher
{
public:
    static constexpr std::chrono::milliseconds ChangeWait{1000};
    static constexpr std::chrono::milliseconds SettleDelay{500};
    static constexpr std::chrono::milliseconds RetryDelay{1000};
    static constexpr std::chrono::milliseconds MinimumAge{4000};
    static constexpr int MaximumTries = 120;
    static constexpr int RequiredStableTries = 5;
    static constexpr qint64 EndMarkerWindow = 4096;

    // What the completion test carries from one try to the next within one wait.
    struct Stability
    {
        qint64 LastLength = -1;
        std::chrono::system_clock::time_point LastWriteTime{};
        int StableCount = 0;
    };

    PrintJobWatcher(const PrintWatcherOptions& options, LexoraLauncher& launcher, PrintServiceLogger& logger,
                    const PrintServicePlatform& platform);

    // The watch loop; returns on cancellation or when the port file has no name. Throws when the
    // data folder cannot be created or the port file's folder cannot be watched.
    void Run(const CancellationToken& cancellation);

    // One pass: waits for a complete job, then copies, deletes, logs and launches.
    void ProcessPendingPrintJob(const CancellationToken& cancellation);

    // The path once a complete job is there; none after 120 tries a second apart, or on cancellation.
    std::optional<QString> WaitForPrintedPdf(const QString& path, const CancellationToken& cancellation);

    // One try of the completion test: the file is at least 4 s old, open nowhere else, unchanged
    // over five tries in a row and ends with the PDF end-of-file marker.
    bool TryOpenStableFile(const QString& path, Stability& stability);

    // Whether "%%EOF" occurs in the last 4096 bytes; the stream's position is kept.
    static bool HasPdfEndMarker(QIODevice& stream);

    // "QzoLexoraPrint-yyyyMMdd-HHmmss-fff.pdf" (UTC) in the data folder.
    QString BuildPrintedPdfCopyPath() const;

private:
    const PrintWatcherOptions& m_options;
    LexoraLauncher& m_launcher;
    PrintServiceLogger& m_logger;
    const PrintServicePlatform& m_platform;
};

} // namespace qzo
