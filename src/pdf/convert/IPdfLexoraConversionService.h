#pragma once

#include "pdf/convert/PdfLexoraConversionRequest.h"

#include <QCoro/QCoroTask>

#include <stop_token>

namespace qzo {

class IPdfLexoraConversionService
{
public:
    virtual ~IPdfLexoraConversionService() = default;

    // Converts on a worker thread; the task ends with the HTML path or faulted with the error. A
    // stop requested on `cancellation` ends the conversion at its next page with
    // PdfLexoraConversionCancelledError, leaving no output files.
    virtual QCoro::Task<PdfLexoraConversionResult> ConvertAsync(PdfLexoraConversionRequest request,
                                                                std::stop_token cancellation = {}) = 0;
};

} // namespace qzo
