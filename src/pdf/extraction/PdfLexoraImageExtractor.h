#pragma once

#include "pdf/model/PdfLexoraImage.h"
#include "pdf/parser/IPdfParserPage.h"

#include <vector>

namespace qzo {

// Turns the images of one page into image records with browser-ready data: PNG when the parser
// can produce it, else the image's own JPEG stream, else a placeholder without data.
class PdfLexoraImageExtractor
{
public:
    virtual ~PdfLexoraImageExtractor() = default;

    // One record per image of the page, numbered from 1 in the parser's order. An error listing
    // the page's images propagates; an unusable image becomes a placeholder.
    virtual std::vector<PdfLexoraImage> ExtractImages(const IPdfParserPage& page) const;

    static bool TryCreateImage(const IPdfParserImage& image, qint32 number, PdfLexoraImage& result);
    static bool IsJpeg(const QByteArray& bytes);
    static PdfLexoraImage CreateImage(const IPdfParserImage& image, qint32 number, const QString& mimeType,
                                      const QString& extension, const QByteArray& data);
};

} // namespace qzo
