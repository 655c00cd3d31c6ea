#pragma once

#include "pdf/kvd/KvdImageBlock.h"
#include "pdf/kvd/PdfAccessibleStrings.h"
#include "pdf/model/PdfLexoraImage.h"

#include <memory>

namespace qzo {

// Turns one image of a page into an image block labelled in the conversion language; the block's
// source id ("page:image") is how the HTML writer finds the written image file.
class PdfLexoraImageKvdMapper
{
public:
    virtual ~PdfLexoraImageKvdMapper() = default;

    virtual std::shared_ptr<KvdImageBlock> Map(const PdfLexoraImage& image, int pageNumber,
                                               const PdfAccessibleStrings& strings) const;

    static QString BuildImageSourceId(int pageNumber, int imageNumber);
};

} // namespace qzo
