#include "pdf/parser/MuPdfImageFreeContentRun.h"

#include "pdf/parser/PdfContentInlineImageStripper.h"

#include <QByteArray>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace qzo {
namespace {

// The bytes of a page's content streams, one after the other (MuPDF errors are thrown).
QByteArray ContentBytes(fz_context* ctx, pdf_obj* contents)
{
    QByteArray bytes;
    const auto append = [&](pdf_obj* stream) {
        fz_buffer* buffer = pdf_load_stream(ctx, stream);
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, buffer, &data);
        try {
            bytes.append(reinterpret_cast<const char*>(data), qsizetype(length));
            bytes.append('\n');
        } catch (...) {
            fz_drop_buffer(ctx, buffer);
            fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory while reading the page's content");
        }
        fz_drop_buffer(ctx, buffer);
    };
    if (pdf_is_array(ctx, contents)) {
        const int count = pdf_array_len(ctx, contents);
        for (int i = 0; i < count; ++i) {
            pdf_obj* part = pdf_array_get(ctx, contents, i);
            if (pdf_is_stream(ctx, part))
                append(part);
        }
    } else if (pdf_is_stream(ctx, contents)) {
        append(contents);
    }
    return bytes;
}

// The page's content as a stream without its inline images, added to the document in memory for
// this run; null when the content has none, the content itself being run then.
pdf_obj* ContentWithoutInlineImages(fz_context* ctx, pdf_document* doc, pdf_obj* contents)
{
    int removed = 0;
    QByteArray stripped;
    try {
        stripped = PdfContentInlineImageStripper::Strip(ContentBytes(ctx, contents), &removed);
    } catch (...) {
        fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory while reading the page's content");
    }
    if (removed == 0)
        return nullptr;
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(stripped.constData()),
                                                       size_t(stripped.size()));
    pdf_obj* stream = nullptr;
    fz_try(ctx)
    {
        stream = pdf_add_stream(ctx, doc, buffer, nullptr, 0);
    }
    fz_always(ctx)
    {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
    return stream;
}

} // namespace

// As RunPageContents, but images (drawn XObjects and inline ones) are never loaded: an image
// MuPDF refuses outright ("image is too wide") then costs the image, not the page's text. The
// interpreter reads an inline image before it asks for its operator, so those are taken out of
// the content first.
void MuPdfImageFreeContentRun::Run(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie)
{
    pdf_page* pdfPage = pdf_page_from_fz_page(ctx, page);
    if (pdfPage == nullptr)
        fz_throw(ctx, FZ_ERROR_GENERIC, "not a PDF page");
    fz_rect mediabox;
    fz_matrix ctm;
    pdf_page_transform(ctx, pdfPage, &mediabox, &ctm);
    fz_default_colorspaces* colorspaces = nullptr;
    pdf_processor* processor = nullptr;
    pdf_obj* stripped = nullptr;
    fz_var(colorspaces);
    fz_var(processor);
    fz_var(stripped);
    fz_try(ctx)
    {
        pdf_obj* contents = pdf_page_contents(ctx, pdfPage);
        stripped = ContentWithoutInlineImages(ctx, pdfPage->doc, contents);
        colorspaces = pdf_load_default_colorspaces(ctx, pdfPage->doc, pdfPage);
        processor = pdf_new_run_processor(ctx, device, ctm, "View", nullptr, colorspaces, cookie);
        // Without these the interpreter passes over images without loading them.
        processor->op_Do_image = nullptr;
        processor->op_BI = nullptr;
        pdf_process_contents(ctx, processor, pdfPage->doc, pdf_page_resources(ctx, pdfPage),
                             stripped != nullptr ? stripped : contents, cookie);
        pdf_close_processor(ctx, processor);
    }
    fz_always(ctx)
    {
        pdf_drop_processor(ctx, processor);
        fz_drop_default_colorspaces(ctx, colorspaces);
        // The stream added stays in the document in memory, unused, until it is closed.
        pdf_drop_obj(ctx, stripped);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

} // namespace qzo
