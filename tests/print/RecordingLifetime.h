#pragma once

#include "print/IApplicationLifetime.h"

#include <vector>

// Remembers the exit codes it was asked to end with.
class RecordingLifetime final : public qzo::IApplicationLifetime
{
public:
    void Shutdown(int exitCode) override { exitCodes.push_back(exitCode); }
    std::vector<int> exitCodes;
};
