#pragma once

#include "pdf/convert/IPdfLexoraConversionService.h"

#include <memory>

namespace qzo {

class IPdfLexoraConverter;

// Runs each conversion on one thread-pool task and hands back the written HTML file's path.
// There is no cancellation: a started conversion runs to its end or its first error.
class PdfLexoraConversionService final : public IPdfLexoraConversionService
{
public:
    // Throws std::invalid_argument "converterInstance" without a converter.
    explicit PdfLexoraConversionService(std::shared_ptr<const IPdfLexoraConverter> converterInstance);

    QCoro::Task<PdfLexoraConversionResult> ConvertAsync(PdfLexoraConversionRequest request) override;

private:
    std::shared_ptr<const IPdfLexoraConverter> m_converter;
};

} // namespace qzo
