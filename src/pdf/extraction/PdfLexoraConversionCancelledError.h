#pragma once

#include <stdexcept>
#include <stop_token>

namespace qzo {

// The conversion was asked to stop (its window is going): it ends at the next page with this
// error, and what it had written is removed like after any other failure.
class PdfLexoraConversionCancelledError : public std::runtime_error
{
public:
    PdfLexoraConversionCancelledError() : std::runtime_error("The conversion was cancelled.") {}

    static void ThrowIfRequested(const std::stop_token& cancellation)
    {
        if (cancellation.stop_requested())
            throw PdfLexoraConversionCancelledError();
    }
};

} // namespace qzo
