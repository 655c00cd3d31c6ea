#include "pdf/convert/PdfLexoraConversionService.h"

#include "pdf/convert/IPdfLexoraConverter.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <stdexcept>

namespace qzo {
namespace {

// The path, or the error the conversion ended with, carried as one value and rethrown by the
// awaiting coroutine.
struct ConversionOutcome
{
    QString HtmlPath;
    std::exception_ptr Error;
};

// Starts the conversion on the global thread pool.
QFuture<ConversionOutcome> StartConversion(std::shared_ptr<const IPdfLexoraConverter> converter,
                                           PdfLexoraConversionRequest request, std::stop_token cancellation)
{
    auto promise = std::make_shared<QPromise<ConversionOutcome>>();
    QFuture<ConversionOutcome> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, converter = std::move(converter), request = std::move(request),
                                          cancellation = std::move(cancellation)] {
        ConversionOutcome outcome;
        try {
            outcome.HtmlPath = converter->ConvertToLexoraFile(request, cancellation);
        } catch (...) {
            outcome.Error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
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

QCoro::Task<PdfLexoraConversionResult> PdfLexoraConversionService::ConvertAsync(PdfLexoraConversionRequest request,
                                                                              std::stop_token cancellation)
{
    // The converter is kept alive by the task, so the service may go away while one runs.
    const ConversionOutcome outcome = co_await StartConversion(m_converter, std::move(request), std::move(cancellation));
    if (outcome.Error)
        std::rethrow_exception(outcome.Error);
    co_return PdfLexoraConversionResult{outcome.HtmlPath};
}

} // namespace qzo
