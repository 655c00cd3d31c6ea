#pragma once

#include "print/IApplicationLifetime.h"

namespace qzo {

// Leaves Qt's main loop with the exit code.
class QtApplicationLifetime final : public IApplicationLifetime
{
public:
    void Shutdown(int exitCode) override;
};

} // namespace qzo
