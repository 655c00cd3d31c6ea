#pragma once

#include <QDateTime>
#include <QString>

#include <mutex>

namespace qzo {

// The log of one print-service process, written from the UI thread and the watcher thread alike.
// Lines are appended in UTF-8: "2024-05-01 13:45:07Z message" and CR LF.
class PrintServiceLogger
{
public:
    explicit PrintServiceLogger(QString logFilePath);

    // Appends one line; a line that cannot be written is dropped, never reported.
    void Write(const QString& message) noexcept;

    const QString& LogFilePath() const { return m_logFilePath; }

    static QString FormatLine(const QDateTime& utcTime, const QString& message);

private:
    QString m_logFilePath;
    std::mutex m_lock;
};

} // namespace qzo
