#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

namespace qzo {

// Runs a page's own content stream as MuPDF runs it for text extraction, but never loads an image
// (drawn XObjects and inline ones): an image MuPDF refuses outright ("image is too wide") then
// costs the image, not the page's text. The interpreter reads an inline image before it asks for
// its operator, so those are taken out of the content first. MuPDF errors are thrown on.
class MuPdfImageFreeContentRun
{
public:
    static void Run(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie);
    // As Run, for the page's text alone: a form XObject that draws no text, neither itself nor
    // through the forms it draws, is not run at all, and shadings are passed over. Each form's
    // content is read once a run to learn that, so the work follows the page's forms, not the
    // number of times they are drawn (forms that each draw the next twice, thirty deep, cost
    // thirty reads, not a billion draws). Uses the context's user data while it runs.
    static void RunForText(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie);
};

} // namespace qzo
