/*
 * Gives an image block its source id, its width and one localised label, which fills both text
 * arguments of the block.
 */
#include "pdf/convert/PdfLexoraImageKvdMapper.h"

namespace qzo {

std::shared_ptr<KvdImageBlock> PdfLexoraImageKvdMapper::Map(const PdfLexoraImage& image, int pageNumber,
                                                            const PdfAccessibleStrings& strings) const
{
    const QString label = strings.ImageLabel(pageNumber, image.Number);
    return std::make_shared<KvdImageBlock>(BuildImageSourceId(pageNumber, image.Number), label, label,
                                           image.Width());
}

QString PdfLexoraImageKvdMapper::BuildImageSourceId(int pageNumber, int imageNumber)
{
    // The colon keeps ids distinct: page 1, image 12 gives "1:12" and page 11, image 2 gives
    // "11:2", where plain joining would give "112" for both.
    return QString::number(pageNumber) + QLatin1Char(':') + QString::number(imageNumber);
}

} // namespace qzo
