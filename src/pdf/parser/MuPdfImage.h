#pragma once

#include "pdf/parser/IPdfParserImage.h"
#include "pdf/parser/MuPdfContext.h"

#include <memory>

struct fz_image;

namespace qzo {

// An image drawn on a MuPDF page, with its box already in PDF user space.
class MuPdfImage : public IPdfParserImage
{
public:
    // The PNG conversion of one image, shared by the records of its draws: an image drawn many
    // times is converted once, and their data share one buffer.
    struct Conversion
    {
        bool Tried = false;
        bool Converted = false;
        QByteArray Png;
    };

    // Keeps its own reference to `image`. Records of one image may share `conversion`.
    MuPdfImage(MuPdfContextPtr context, fz_image* image, PdfParserRect bounds,
               std::shared_ptr<Conversion> conversion = nullptr);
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
    bool Convert(QByteArray& png) const;

    MuPdfContextPtr m_context;
    fz_image* m_image;
    PdfParserRect m_bounds;
    std::shared_ptr<Conversion> m_conversion;
};

} // namespace qzo
