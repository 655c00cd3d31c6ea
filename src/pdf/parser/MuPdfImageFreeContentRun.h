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
};

} // namespace qzo
