#include "pdf/parser/MuPdfImage.h"

#include "pdf/parser/PdfParserError.h"

extern "C" {
#include <mupdf/fitz.h>
}

#include <algorithm>
#include <cmath>

namespace qzo {
namespace {

// The image decoded whole, at its own size. MuPDF's usual way in keeps the decoded pixels in its
// cache for the image's next drawing; a conversion turns each image into PNG once, so those
// pixels would only hold memory (a little for every image of the document so far) until the
// cache fills. Images MuPDF holds decoded already, or renders anew each time, come as they are.
fz_pixmap* DecodeWhole(fz_context* ctx, fz_image* image)
{
    if (image->decoded || image->scalable || image->get_pixmap == nullptr)
        return fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
    fz_irect whole = fz_make_irect(0, 0, image->w, image->h);
    int subsampling = 0; // asked for none, so none is left to do
    return image->get_pixmap(ctx, image, &whole, image->w, image->h, &subsampling);
}

} // namespace

MuPdfImage::MuPdfImage(MuPdfContextPtr context, fz_image* image, PdfParserRect bounds,
                       std::shared_ptr<Conversion> conversion)
    : m_context(std::move(context))
    , m_image(fz_keep_image(m_context->Context(), image))
    , m_bounds(bounds)
    , m_conversion(conversion ? std::move(conversion) : std::make_shared<Conversion>())
{
}

MuPdfImage::~MuPdfImage()
{
    fz_drop_image(m_context->Context(), m_image);
}

QByteArray MuPdfImage::RawStreamBytes() const
{
    fz_context* ctx = m_context->Context();
    fz_compressed_buffer* compressed = nullptr;
    fz_var(compressed);
    bool failed = false;
    fz_try(ctx)
    {
        compressed = fz_compressed_image_buffer(ctx, m_image);
    }
    fz_catch(ctx)
    {
        failed = true;
    }
    if (failed) {
        throw PdfParserError(QStringLiteral("Could not read an image stream: %1").arg(MuPdfContext::CaughtMessage(ctx)));
    }
    if (compressed == nullptr || compressed->buffer == nullptr) {
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(compressed->buffer->data), qsizetype(compressed->buffer->len));
}

bool MuPdfImage::TryConvertToPng(QByteArray& png) const
{
    if (!m_conversion->Tried) {
        m_conversion->Converted = Convert(m_conversion->Png);
        m_conversion->Tried = true;
        if (!m_conversion->Converted)
            m_conversion->Png.clear();
    }
    if (m_conversion->Converted)
        png = m_conversion->Png;
    return m_conversion->Converted;
}

bool MuPdfImage::Convert(QByteArray& png) const
{
    fz_context* ctx = m_context->Context();
    const double pixels = double(m_image->w) * double(m_image->h);
    fz_buffer* buffer = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_var(buffer);
    fz_var(pixmap);
    fz_try(ctx)
    {
        if (pixels <= double(MaxPngPixels)) {
            pixmap = DecodeWhole(ctx, m_image);
            buffer = fz_new_buffer_from_pixmap_as_png(ctx, pixmap, fz_default_color_params);
        } else {
            // Asked for at this size, MuPDF decodes the image subsampled by a power of two, never
            // holding the whole of it: the result lies between MaxPngPixels / 4 and MaxPngPixels.
            const double scale = std::sqrt(double(MaxPngPixels) / 4.0 / pixels);
            fz_matrix ctm = fz_scale(float(std::max(1.0, std::floor(m_image->w * scale))),
                                     float(std::max(1.0, std::floor(m_image->h * scale))));
            pixmap = fz_get_pixmap_from_image(ctx, m_image, nullptr, &ctm, nullptr, nullptr);
            if (double(pixmap->w) * double(pixmap->h) > double(MaxPngPixels))
                fz_throw(ctx, FZ_ERROR_GENERIC, "image too large to convert");
            buffer = fz_new_buffer_from_pixmap_as_png(ctx, pixmap, fz_default_color_params);
        }
    }
    fz_always(ctx)
    {
        fz_drop_pixmap(ctx, pixmap);
    }
    fz_catch(ctx)
    {
        buffer = nullptr;
    }
    if (buffer == nullptr) {
        return false;
    }
    unsigned char* data = nullptr;
    const size_t length = fz_buffer_storage(ctx, buffer, &data);
    bool copied = false;
    try {
        png = QByteArray(reinterpret_cast<const char*>(data), qsizetype(length));
        copied = true;
    } catch (...) {
        copied = false;
    }
    fz_drop_buffer(ctx, buffer);
    return copied && !png.isEmpty();
}

} // namespace qzo
