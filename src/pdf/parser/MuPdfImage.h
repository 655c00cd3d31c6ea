#pragma once

#include "pdf/parser/IPdfParserImage.h"
#include "pdf/parser/MuPdfContext.h"

struct fz_image;

namespace qzo {

// An image drawn on a MuPDF page, with its box already in PDF user space.
class MuPdfImage : public IPdfParserImage
{
public:
    // Keeps its own reference to `image`.
    MuPdfImage(MuPdfContextPtr context, fz_image* image, PdfParserRect bounds);
    ~MuPdfImage() override;

    // Larger images are converted subsampled to at most this many pixels (more than a screen
    // shows of a page), so a huge declared image costs megabytes, not gigabytes.
    static constexpr long long MaxPngPixels = 8LL * 1024 * 1024;

    MuPdfImage(const MuPdfImage&) = delete;
    MuPdfImage& operator=(const MuPdfImage&) = delete;

    PdfParserRect Bounds() const override { return m_bounds; }
    QByteArray RawStreamBytes() const override;
    bool TryConvertToPng(QByteArray& png) const override;

private:
    MuPdfContextPtr m_context;
    fz_image* m_image;
    PdfParserRect m_bounds;
};

} // namespace qzo
