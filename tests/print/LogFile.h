#pragma once

#include <QFile>
#include <QStringList>

// The messages of a print-service log, without their time stamps.
inline QStringList LogMessages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList messages;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        messages.push_back(line.mid(21));  // "yyyy-MM-dd HH:mm:ssZ "
    }
    return messages;
}

// Whether a message starts with the text.
inline bool AnyStartsWith(const QStringList& messages, const QString& start)
{
    for (const QString& message : messages) {
        if (message.startsWith(start)) {
            return true;
        }
    }
    return false;
}
