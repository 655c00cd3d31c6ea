#pragma once

namespace qzo {

// Ends the application with an exit code, whatever windows or icons are still open.
class IApplicationLifetime
{
public:
    virtual ~IApplicationLifetime() = default;
    virtual void Shutdown(int exitCode) = 0;
};

} // namespace qzo
