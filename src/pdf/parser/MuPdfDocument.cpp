#include "pdf/parser/MuPdfDocument.h"

#include "pdf/parser/MuPdfPage.h"
#include "pdf/parser/PdfParserError.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <mupdf/fitz.h>
}

namespace qzo {

MuPdfDocument::MuPdfDocument(const QString& path, size_t memoryLimit)
    : m_context(std::make_shared<MuPdfContext>(memoryLimit))
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        throw PdfParserError(QStringLiteral("The PDF file %1 does not exist.").arg(path));
    }
    if (info.size() == 0) {
        throw PdfParserError(QStringLiteral("The PDF file %1 is empty.").arg(path), PdfParserErrorKind::Damaged);
    }

    const QByteArray encodedPath = QFile::encodeName(path);
    fz_context* ctx = m_context->Context();
    fz_stream* stream = nullptr;
    fz_document* document = nullptr;
    int needsPassword = 0;
    int pageCount = 0;
    fz_var(stream);
    fz_var(document);
    fz_var(needsPassword);
    fz_var(pageCount);
    // A file that cannot be opened is unreadable; one that opens but is no PDF MuPDF can make
    // sense of is damaged.
    PdfParserErrorKind failure = PdfParserErrorKind::Unreadable;
    fz_var(failure);
    bool failed = false;
    fz_try(ctx)
    {
        stream = fz_open_file(ctx, encodedPath.constData());
        failure = PdfParserErrorKind::Damaged;
        // Always read as PDF, whatever the file is called.
        document = fz_open_document_with_stream(ctx, "application/pdf", stream);
        // An encrypted file with an empty user password opens without asking.
        needsPassword = fz_needs_password(ctx, document) && !fz_authenticate_password(ctx, document, "");
        if (!needsPassword) {
            pageCount = fz_count_pages(ctx, document);
        }
    }
    fz_always(ctx)
    {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx)
    {
        failed = true;
        failure = MuPdfContext::CaughtKind(ctx, failure);
    }
    m_context->SetDocument(document);
    if (failed) {
        throw PdfParserError(QStringLiteral("The file %1 cannot be read as a PDF document: %2")
                                 .arg(path, MuPdfContext::CaughtMessage(ctx)),
                             failure);
    }
    if (needsPassword) {
        throw PdfParserError(QStringLiteral("The PDF file %1 is protected by a password.").arg(path),
                             PdfParserErrorKind::Protected);
    }
    m_pageCount = pageCount;
}

PdfParserPagePtr MuPdfDocument::LoadPage(int index)
{
    fz_context* ctx = m_context->Context();
    fz_page* page = nullptr;
    fz_var(page);
    bool failed = false;
    PdfParserErrorKind failure = PdfParserErrorKind::Unreadable;
    fz_try(ctx)
    {
        page = fz_load_page(ctx, m_context->Document(), index);
    }
    fz_catch(ctx)
    {
        failed = true;
        failure = MuPdfContext::CaughtKind(ctx, failure);
    }
    if (failed) {
        throw PdfParserError(QStringLiteral("Could not read page %1: %2")
                                 .arg(index + 1)
                                 .arg(MuPdfContext::CaughtMessage(ctx)),
                             failure);
    }
    return std::make_shared<MuPdfPage>(m_context, page, index + 1);
}

} // namespace qzo
