#include "pdf/convert/PdfLexoraConversionService.h"

#include "pdf/convert/IPdfLexoraConverter.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <stdexcept>

namespace qzo {
namespace {

// Starts the conversion on the global thread pool; the future ends with the path or the error.
QFuture<QString> StartConversion(std::shared_ptr<const IPdfLexoraConverter> converter,
                                 PdfLexoraConversionRequest request)
{
    auto promise = std::make_shared<QPromise<QString>>();
    QFuture<QString> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, converter = std::move(converter), request = std::move(request)] {
        try {
            promise->addResult(converter->ConvertToLexoraFile(request));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

} // namespace

PdfLexoraConversionService::PdfLexoraConversionService(std::shared_ptr<const IPdfLexoraConverter> converterInstance)
    : m_converter(std::move(converterInstance))
{
    if (!m_converter)
        throw std::invalid_argument("converterInstance");
}

QCoro::Task<PdfLexoraConversionResult> PdfLexoraConversionService::ConvertAsync(PdfLexoraConversionRequest request)
{
    // The converter is kept alive by the task, so the service may go away while one runs.
    const QString htmlPath = co_await StartConversion(m_converter, std::move(request));
    co_return PdfLexoraConversionResult{htmlPath};
}

} // namespace qzo
