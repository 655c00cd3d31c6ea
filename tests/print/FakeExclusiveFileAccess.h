#pragma once

#include "platform/IExclusiveFileAccess.h"

#include <QBuffer>

// One port file held in memory: its bytes, its write time, and whether another process has it open.
class FakeExclusiveFileAccess final : public qzo::IExclusiveFileAccess
{
public:
    std::optional<qzo::FileSnapshot> Snapshot(const QString&) override
    {
        ++snapshots;
        if (!exists) {
            return std::nullopt;
        }
        return qzo::FileSnapshot{content.size(), lastWrite};
    }

    std::unique_ptr<QIODevice> OpenExclusive(const QString&) override
    {
        ++opens;
        if (!exists || inUse) {
            return nullptr;
        }
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(content);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }

    // Appends bytes as a writer would, stamping the write time.
    void Write(const QByteArray& bytes, std::chrono::system_clock::time_point when)
    {
        exists = true;
        content += bytes;
        lastWrite = when;
    }

    bool exists = false;
    bool inUse = false;
    QByteArray content;
    std::chrono::system_clock::time_point lastWrite;
    int snapshots = 0;
    int opens = 0;
};
