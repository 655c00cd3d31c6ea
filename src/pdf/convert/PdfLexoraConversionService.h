#pragma once

#include "pdf/convert/IPdfLexoraConversionService.h"

#include <memory>

namespace qzo {

class IPdfLexoraConverter;

// Runs each conversion on one thread-pool task and hands back the written HTML file's path. A
// started conversion runs to its end, its first error, or the next page after a stop was requested
// on its token.
class PdfLexoraConversionService final : public IPdfLexoraConversionService
{
public:
    // Throws std::invalid_argument "converterInstance" without a converter.
    explicit PdfLexoraConversionService(std::shared_ptr<const IPdfLexoraConverter> converterInstance);

    QCoro::Task<PdfLexoraConversionResult> ConvertAsync(PdfLexoraConversionRequest request,
                                                        std::stop_token cancellation = {}) override;

private:
    std::shared_ptr<const IPdfLexoraConverter> m_converter;
};

} // namespace qzo
