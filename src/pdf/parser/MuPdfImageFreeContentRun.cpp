#include "pdf/parser/MuPdfImageFreeContentRun.h"

#include "pdf/parser/PdfContentInlineImageStripper.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace qzo {
namespace {

// MuPDF's errors are long jumps: no C++ object may be alive in a frame one of them leaves. What is
// read under MuPDF is kept in MuPDF's own buffers; the C++ work (taking out the inline images)
// happens between MuPDF calls, in a scope of its own that ends before MuPDF is called again.

// Appends one content stream and a line break to `bytes` (MuPDF errors are thrown on).
void AppendStream(fz_context* ctx, fz_buffer* bytes, pdf_obj* stream)
{
    fz_buffer* part = pdf_load_stream(ctx, stream);
    fz_try(ctx)
    {
        fz_append_buffer(ctx, bytes, part);
        fz_append_byte(ctx, bytes, '\n');
    }
    fz_always(ctx)
    {
        fz_drop_buffer(ctx, part);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

// The bytes of a page's content streams, one after the other, in one MuPDF buffer (MuPDF errors
// are thrown on).
fz_buffer* ContentBytes(fz_context* ctx, pdf_obj* contents)
{
    fz_buffer* bytes = fz_new_buffer(ctx, 1024);
    fz_try(ctx)
    {
        if (pdf_is_array(ctx, contents)) {
            const int count = pdf_array_len(ctx, contents);
            for (int i = 0; i < count; ++i) {
                pdf_obj* stream = pdf_array_get(ctx, contents, i);
                if (pdf_is_stream(ctx, stream))
                    AppendStream(ctx, bytes, stream);
            }
        } else if (pdf_is_stream(ctx, contents)) {
            AppendStream(ctx, bytes, contents);
        }
    }
    fz_catch(ctx)
    {
        fz_drop_buffer(ctx, bytes);
        fz_rethrow(ctx);
    }
    return bytes;
}

// The content without its inline images, in a block from fz_malloc_no_throw that the caller frees;
// null with `removed` 0 when it holds none, and null with `removed` -1 when memory ran out. Calls
// nothing that can throw a MuPDF error: the C++ objects it works with end in here.
unsigned char* StripInlineImages(fz_context* ctx, const unsigned char* data, size_t length, size_t* strippedLength,
                                 int* removed)
{
    *removed = 0;
    *strippedLength = 0;
    try {
        const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(length));
        const QByteArray stripped = PdfContentInlineImageStripper::Strip(content, removed);
        if (*removed == 0)
            return nullptr;
        auto* copy = static_cast<unsigned char*>(fz_malloc_no_throw(ctx, std::max<size_t>(1, size_t(stripped.size()))));
        if (copy == nullptr) {
            *removed = -1;
            return nullptr;
        }
        std::memcpy(copy, stripped.constData(), size_t(stripped.size()));
        *strippedLength = size_t(stripped.size());
        return copy;
    } catch (...) {
        *removed = -1;
        return nullptr;
    }
}

// The page's content as a stream without its inline images, added to the document in memory for
// this run; null when the content has none, the content itself being run then (MuPDF errors are
// thrown on).
pdf_obj* ContentWithoutInlineImages(fz_context* ctx, pdf_document* doc, pdf_obj* contents)
{
    fz_buffer* bytes = ContentBytes(ctx, contents);
    unsigned char* data = nullptr;
    const size_t length = fz_buffer_storage(ctx, bytes, &data);
    size_t strippedLength = 0;
    int removed = 0;
    unsigned char* stripped = StripInlineImages(ctx, data, length, &strippedLength, &removed);
    fz_drop_buffer(ctx, bytes);
    if (removed < 0)
        fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory while reading the page's content");
    if (stripped == nullptr)
        return nullptr;
    fz_buffer* buffer = nullptr;
    pdf_obj* stream = nullptr;
    fz_var(buffer);
    fz_try(ctx)
    {
        buffer = fz_new_buffer_from_copied_data(ctx, stripped, strippedLength);
        stream = pdf_add_stream(ctx, doc, buffer, nullptr, 0);
    }
    fz_always(ctx)
    {
        fz_drop_buffer(ctx, buffer);
        fz_free(ctx, stripped);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
    return stream;
}

// What one text-only run knows of the forms it met: whether each draws text, itself or through
// the forms it draws. Plain data in a MuPDF block, reached from MuPDF's callbacks; a form past its
// room, or nested deeper than MaxDepth, is taken to draw text and is run.
struct FormTextMemo
{
    static constexpr int Slots = 4096; // a power of two
    static constexpr int MaxDepth = 64;
    enum State : signed char { Free = 0, Scanning, NoText, Text };

    int Numbers[Slots];
    signed char States[Slots];
    int Used;
    pdf_document* Document;
    // The run processor's own way of running a form, for the forms that draw text.
    void (*RunForm)(fz_context* ctx, pdf_processor* proc, const char* name, pdf_obj* form, pdf_obj* resources);
};

// The memo's slot of a form's object number: its own or the free one it would take; -1 when full.
int MemoSlot(const FormTextMemo* memo, int number)
{
    unsigned slot = unsigned(number) * 2654435761u;
    for (int probe = 0; probe < FormTextMemo::Slots; ++probe) {
        const int index = int((slot + unsigned(probe)) & unsigned(FormTextMemo::Slots - 1));
        if (memo->States[index] == FormTextMemo::Free || memo->Numbers[index] == number)
            return index;
    }
    return -1;
}

// Reads a form's content without drawing anything, to learn whether it shows text.
struct TextScanProcessor
{
    pdf_processor super;
    FormTextMemo* memo;
    int depth;
    fz_cookie* cookie;
};

int FormDrawsText(fz_context* ctx, pdf_obj* form, pdf_obj* resources, FormTextMemo* memo, int depth);

void ScanSawText(fz_context* ctx, pdf_processor* proc)
{
    reinterpret_cast<TextScanProcessor*>(proc)->cookie->abort = 1;
    fz_throw(ctx, FZ_ERROR_ABORT, "the form draws text");
}

void ScanTJ(fz_context* ctx, pdf_processor* proc, pdf_obj*)
{
    ScanSawText(ctx, proc);
}

void ScanTj(fz_context* ctx, pdf_processor* proc, char*, size_t)
{
    ScanSawText(ctx, proc);
}

void ScanDoubleQuote(fz_context* ctx, pdf_processor* proc, float, float, char*, size_t)
{
    ScanSawText(ctx, proc);
}

// A pattern's cell may draw text: a form filling with one is run.
void ScanPattern(fz_context* ctx, pdf_processor* proc, const char*, pdf_pattern*, int, float*)
{
    ScanSawText(ctx, proc);
}

void ScanForm(fz_context* ctx, pdf_processor* proc, const char*, pdf_obj* form, pdf_obj* resources)
{
    auto* scan = reinterpret_cast<TextScanProcessor*>(proc);
    if (FormDrawsText(ctx, form, resources, scan->memo, scan->depth + 1))
        ScanSawText(ctx, proc);
}

// 1 when the form shows text, draws a form that does, fills with a pattern, or cannot be read to
// its end; 0 when it draws no text at all. Errors of memory are thrown on.
int FormDrawsText(fz_context* ctx, pdf_obj* form, pdf_obj* resources, FormTextMemo* memo, int depth)
{
    const int number = pdf_to_num(ctx, form);
    if (number <= 0 || depth > FormTextMemo::MaxDepth)
        return 1;
    const int slot = MemoSlot(memo, number);
    if (slot < 0)
        return 1;
    switch (memo->States[slot]) {
    case FormTextMemo::Scanning: // drawn inside itself: the run does not go round again
    case FormTextMemo::NoText:
        return 0;
    case FormTextMemo::Text:
        return 1;
    default:
        break;
    }
    if (memo->Used >= FormTextMemo::Slots * 3 / 4)
        return 1;
    ++memo->Used;
    memo->Numbers[slot] = number;
    memo->States[slot] = FormTextMemo::Scanning;
    TextScanProcessor* scan = nullptr;
    fz_cookie cookie = {};
    int drawsText = 1;
    fz_var(scan);
    fz_var(drawsText);
    fz_try(ctx)
    {
        scan = static_cast<TextScanProcessor*>(pdf_new_processor(ctx, sizeof(TextScanProcessor)));
        scan->memo = memo;
        scan->depth = depth;
        scan->cookie = &cookie;
        scan->super.op_TJ = ScanTJ;
        scan->super.op_Tj = ScanTj;
        scan->super.op_squote = ScanTj;
        scan->super.op_dquote = ScanDoubleQuote;
        scan->super.op_sc_pattern = ScanPattern;
        scan->super.op_SC_pattern = ScanPattern;
        scan->super.op_Do_form = ScanForm;
        pdf_obj* own = pdf_xobject_resources(ctx, form);
        pdf_process_contents(ctx, &scan->super, memo->Document, own != nullptr ? own : resources, form, &cookie);
        pdf_close_processor(ctx, &scan->super);
        drawsText = cookie.abort != 0 || cookie.errors > 0 || cookie.incomplete > 0 ? 1 : 0;
    }
    fz_always(ctx)
    {
        pdf_drop_processor(ctx, reinterpret_cast<pdf_processor*>(scan));
    }
    fz_catch(ctx)
    {
        memo->States[slot] = FormTextMemo::Text;
        if (fz_caught(ctx) == FZ_ERROR_MEMORY)
            fz_rethrow(ctx);
        drawsText = 1;
    }
    memo->States[slot] = drawsText != 0 ? FormTextMemo::Text : FormTextMemo::NoText;
    return drawsText;
}

// The run processor's way into a form while the text alone is read: a form that draws no text is
// passed over. The run's memo is the context's user data for the run.
void RunFormDrawingText(fz_context* ctx, pdf_processor* proc, const char* name, pdf_obj* form, pdf_obj* resources)
{
    auto* memo = static_cast<FormTextMemo*>(fz_user_context(ctx));
    if (memo == nullptr || memo->RunForm == nullptr)
        return;
    if (FormDrawsText(ctx, form, resources, memo, 0))
        memo->RunForm(ctx, proc, name, form, resources);
}

// Runs the page's content without images; with `textOnly` also without the forms that draw no
// text and without shadings. MuPDF errors are thrown on.
void RunContents(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie, bool textOnly)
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
    FormTextMemo* memo = nullptr;
    void* user = fz_user_context(ctx);
    fz_var(colorspaces);
    fz_var(processor);
    fz_var(stripped);
    fz_var(memo);
    fz_try(ctx)
    {
        pdf_obj* contents = pdf_page_contents(ctx, pdfPage);
        stripped = ContentWithoutInlineImages(ctx, pdfPage->doc, contents);
        colorspaces = pdf_load_default_colorspaces(ctx, pdfPage->doc, pdfPage);
        processor = pdf_new_run_processor(ctx, device, ctm, "View", nullptr, colorspaces, cookie);
        // Without these the interpreter passes over images without loading them.
        processor->op_Do_image = nullptr;
        processor->op_BI = nullptr;
        if (textOnly) {
            memo = fz_malloc_struct(ctx, FormTextMemo);
            memo->Document = pdfPage->doc;
            memo->RunForm = processor->op_Do_form;
            processor->op_Do_form = RunFormDrawingText;
            processor->op_sh = nullptr;
            fz_set_user_context(ctx, memo);
        }
        pdf_process_contents(ctx, processor, pdfPage->doc, pdf_page_resources(ctx, pdfPage),
                             stripped != nullptr ? stripped : contents, cookie);
        pdf_close_processor(ctx, processor);
    }
    fz_always(ctx)
    {
        fz_set_user_context(ctx, user);
        fz_free(ctx, memo);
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

} // namespace

void MuPdfImageFreeContentRun::Run(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie)
{
    RunContents(ctx, page, device, cookie, false);
}

void MuPdfImageFreeContentRun::RunForText(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie)
{
    RunContents(ctx, page, device, cookie, true);
}

} // namespace qzo
