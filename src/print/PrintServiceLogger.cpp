/*
 * Appends time-stamped lines to a log file that is opened and closed again for each line, so no
 * handle stays open between writes.
 */
#include "print/PrintServiceLogger.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace qzo {

PrintServiceLogger::PrintServiceLogger(QString logFilePath)
    : m_logFilePath(std::move(logFilePath))
{
}

QString PrintServiceLogger::FormatLine(const QDateTime& utcTime, const QString& message)
{
    return QLocale::c().toString(utcTime.toUTC(), QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("Z ") + message
           + QStringLiteral("\r\n");
}

void PrintServiceLogger::Write(const QString& message) noexcept
{
    // Write is noexcept, so an exception that left it would end the process.
    try {
        const qsizetype slash = m_logFilePath.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0) {
            const QString folder = slash == 0 ? QStringLiteral("/") : m_logFilePath.left(slash);
            QDir().mkpath(folder);
        }
        const QByteArray line = FormatLine(QDateTime::currentDateTimeUtc(), message).toUtf8();
        // The file object is declared after the guard and destroyed before it, so the line is
        // flushed and the file closed while the lock is still held.
        std::lock_guard guard(m_lock);
        QFile file(m_logFilePath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write(line);
        }
    } catch (...) {
        // The log never stops the service.
    }
}

} // namespace qzo
