#pragma once

#include "platform/IProcessStarter.h"

namespace qzo {

// IProcessStarter on QProcess::startDetached (fork and exec, no shell).
class DetachedProcessStarter final : public IProcessStarter
{
public:
    Result StartDetached(const QString& program, const QStringList& arguments,
                         const QString& workingDirectory) override;
};

} // namespace qzo
