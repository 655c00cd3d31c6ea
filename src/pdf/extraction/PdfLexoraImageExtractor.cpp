/*
 * Each image of a page goes through TryCreateImage, which tries a PNG conversion first and the raw
 * stream second; both routes build their record in CreateImage. Failures are contained per image,
 * so one unusable image neither ends the page nor shifts the numbers of those after it. No state
 * is kept between calls.
 */
#include "pdf/extraction/PdfLexoraImageExtractor.h"

#include <exception>

namespace qzo {

std::vector<PdfLexoraImage> PdfLexoraImageExtractor::ExtractImages(const IPdfParserPage& page) const
{
    const auto images = page.Images();
    std::vector<PdfLexoraImage> result;
    result.reserve(images.size());
    qint32 number = 0;
    for (const auto& image : images) {
        ++number;
        PdfLexoraImage record;
        // The null test must come before the dereference. The record is reset on failure, so a
        // placeholder carries its number and nothing else: if the second of three images fails,
        // the result still holds numbers 1, 2 and 3.
        if (!image || !TryCreateImage(*image, number, record)) {
            record = PdfLexoraImage{};
            record.Number = number;
        }
        result.push_back(std::move(record));
    }
    return result;
}

bool PdfLexoraImageExtractor::TryCreateImage(const IPdfParserImage& image, qint32 number, PdfLexoraImage& result)
{
    try {
        QByteArray png;
        if (image.TryConvertToPng(png) && !png.isEmpty()) {
            result = CreateImage(image, number, QStringLiteral("image/png"), QStringLiteral(".png"), png);
            return true;
        }
        const QByteArray raw = image.RawStreamBytes();
        if (IsJpeg(raw)) {
            result = CreateImage(image, number, QStringLiteral("image/jpeg"), QStringLiteral(".jpg"), raw);
            return true;
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool PdfLexoraImageExtractor::IsJpeg(const QByteArray& bytes)
{
    const qsizetype n = bytes.size();
    // The length test comes first because the indexes need it. Both the JPEG start marker FF D8
    // and the end marker FF D9 are required, so a stream with bytes after its end marker is
    // refused.
    return n > 3 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8 && quint8(bytes[n - 2]) == 0xFF
           && quint8(bytes[n - 1]) == 0xD9;
}

PdfLexoraImage PdfLexoraImageExtractor::CreateImage(const IPdfParserImage& image, qint32 number,
                                                    const QString& mimeType, const QString& extension,
                                                    const QByteArray& data)
{
    PdfLexoraImage record;
    record.Number = number;
    record.MimeType = mimeType;
    record.FileExtension = extension;
    record.Data = data;
    // Bounds that throw cost the image only its position; the data is kept.
    try {
        const PdfParserRect bounds = image.Bounds();
        record.Left = bounds.Left;
        record.Right = bounds.Right;
        record.Top = bounds.Top;
        record.Bottom = bounds.Bottom;
        record.HasPosition = true;
    } catch (const std::exception&) {
        record.Left = record.Right = record.Top = record.Bottom = 0.0;
        record.HasPosition = false;
    }
    return record;
}

} // namespace qzo
