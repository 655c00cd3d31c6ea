#include "pdf/parser/MuPdfContext.h"

#include "pdf/parser/PdfParserError.h"

#include <QLoggingCategory>

extern "C" {
#include <mupdf/fitz.h>
}

namespace qzo {
namespace {

Q_LOGGING_CATEGORY(lcMuPdf, "qzo.pdf.parser")

void RouteWarning(void*, const char* message)
{
    qCWarning(lcMuPdf).noquote() << QString::fromUtf8(message);
}

void RouteError(void*, const char* message)
{
    qCWarning(lcMuPdf).noquote() << "error:" << QString::fromUtf8(message);
}

} // namespace

namespace {

// MuPDF's cache of decoded fonts and images. Pages are read one after the other and every image
// is converted once, so a modest cache keeps memory bound by the largest page, not the document.
constexpr size_t kStoreBytes = 64u << 20;

} // namespace

MuPdfContext::MuPdfContext()
{
    m_context = fz_new_context(nullptr, nullptr, kStoreBytes);
    if (m_context == nullptr) {
        throw PdfParserError(QStringLiteral("The PDF reader could not start (out of memory)."));
    }
    fz_set_warning_callback(m_context, RouteWarning, nullptr);
    fz_set_error_callback(m_context, RouteError, nullptr);
    bool failed = false;
    fz_try(m_context)
    {
        fz_register_document_handlers(m_context);
    }
    fz_catch(m_context)
    {
        failed = true;
    }
    if (failed) {
        const QString message = CaughtMessage(m_context);
        fz_drop_context(m_context);
        m_context = nullptr;
        throw PdfParserError(QStringLiteral("The PDF reader could not start: %1").arg(message));
    }
}

MuPdfContext::~MuPdfContext()
{
    if (m_document != nullptr) {
        fz_try(m_context)
        {
            fz_drop_document(m_context, m_document);
        }
        fz_catch(m_context)
        {
        }
    }
    fz_drop_context(m_context);
}

QString MuPdfContext::CaughtMessage(fz_context* context)
{
    const char* message = fz_caught_message(context);
    return message != nullptr ? QString::fromUtf8(message) : QString();
}

} // namespace qzo
