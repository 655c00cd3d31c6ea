/*
 * Writes one image block as a figure holding a single img, with its source taken from the image
 * source map.
 */
#include "pdf/kvd/html/KvdHtmlImageWriter.h"

#include "pdf/kvd/KvdImageBlock.h"
#include "pdf/kvd/KvdImageSourceMap.h"
#include "pdf/kvd/KvdNumberFormatter.h"
#include "pdf/kvd/html/KvdHtmlEncoder.h"

namespace qzo {

void KvdHtmlImageWriter::AppendImage(QString& buffer, const KvdImageBlock& image,
                                     const KvdImageSourceMap& imageSources) const
{
    QString source;
    // The lookup comes before the first append, so an image without a source leaves no empty
    // figure behind.
    if (!imageSources.TryGetSource(image.SourceId, source))
        return;
    // An Alt of only spaces counts as missing and Label takes its place. The alt attribute is
    // written even when both are empty.
    const QString alternativeText = image.Alt.trimmed().isEmpty() ? image.Label : image.Alt;

    buffer += QStringLiteral("        <figure class=\"pdf-image\">\r\n");
    buffer += QStringLiteral("          <img");
    buffer += KvdHtmlEncoder::Attribute(QStringLiteral("src"), source);
    buffer += KvdHtmlEncoder::Attribute(QStringLiteral("alt"), alternativeText);
    // The inline width overrides the stylesheet's "width: auto"; max-width still shrinks a wide
    // image to its container.
    if (image.Width > 0) {
        buffer += KvdHtmlEncoder::Attribute(
            QStringLiteral("style"),
            QStringLiteral("width: ") + KvdNumberFormatter::FormatNumber(image.Width) + QStringLiteral("pt; max-width: 100%;"));
    }
    buffer += QStringLiteral(">\r\n");
    buffer += QStringLiteral("        </figure>\r\n");
}

} // namespace qzo
