#pragma once

#include "pdf/convert/PdfLexoraConversionRequest.h"

#include <QCoro/QCoroTask>

namespace qzo {

class IPdfLexoraConversionService
{
public:
    virtual ~IPdfLexoraConversionService() = default;

    // Converts on a worker thread; the task ends with the HTML path or faulted with the error.
    virtual QCoro::Task<PdfLexoraConversionResult> ConvertAsync(PdfLexoraConversionRequest request) = 0;
};

} // namespace qzo
