#pragma once

#include "pdf/parser/PdfParserRect.h"

#include <QByteArray>

namespace qzo {

// One image drawn on a page. Every operation may raise PdfParserError.
class IPdfParserImage
{
public:
    virtual ~IPdfParserImage() = default;

    // The image's box on the page.
    virtual PdfParserRect Bounds() const = 0;
    // The image's stream bytes as stored in the file (still encoded).
    virtual QByteArray RawStreamBytes() const = 0;
    // The image converted to PNG; false when the parser cannot convert it.
    virtual bool TryConvertToPng(QByteArray& png) const = 0;
};

} // namespace qzo
