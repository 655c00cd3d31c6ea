/*
 * Checks how the images of a page become numbered records. A fake image hands out set PNG bytes,
 * raw bytes and bounds, or throws PdfParserError, so success and failure can be driven without a
 * real PDF. A record's data comes from PNG conversion or from a raw stream that is a JPEG; an
 * image giving neither still yields a record, without data. Failures of a single image are
 * absorbed, while a failure to list the page's images reaches the caller.
 */
#include "pdf/extraction/PdfLexoraImageExtractor.h"
#include "pdf/parser/PdfParserError.h"
#include "support/FakePdfPage.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

// An image whose PNG conversion, stream and bounds are given, or fail.
class FakeImage : public IPdfParserImage
{
public:
    QByteArray Png;
    QByteArray Raw;
    bool BoundsFail = false;
    bool RawFails = false;

    PdfParserRect Bounds() const override
    {
        if (BoundsFail) {
            throw PdfParserError(QStringLiteral("no bounds"));
        }
        // The order is left, bottom, right, top: the tests expect a width of 110 - 10 = 100 and a
        // top of 70.
        return {10, 20, 110, 70};
    }
    QByteArray RawStreamBytes() const override
    {
        if (RawFails) {
            throw PdfParserError(QStringLiteral("no stream"));
        }
        return Raw;
    }
    bool TryConvertToPng(QByteArray& png) const override
    {
        png = Png;
        // An empty Png stands for a failed conversion, which leaves Raw as the source of data.
        return !Png.isEmpty();
    }
};

const QByteArray kJpeg = QByteArray::fromHex("ffd8ffe000104a464946ffd9");

TEST(PdfLexoraImageExtractorTest, PngThenJpegElsePlaceholderWithStableNumbers)
{
    auto png = std::make_shared<FakeImage>();
    png->Png = QByteArray("\x89PNG-data");
    auto unusable = std::make_shared<FakeImage>();
    unusable->Raw = kJpeg.left(kJpeg.size() - 1); // cut short: no end marker
    auto jpeg = std::make_shared<FakeImage>();
    jpeg->Raw = kJpeg;
    auto failing = std::make_shared<FakeImage>();
    failing->RawFails = true;

    test::FakePdfPage page;
    page.PageImages = {png, unusable, jpeg, failing};
    const auto images = PdfLexoraImageExtractor().ExtractImages(page);
    // An image without usable data keeps its place in the list, so the JPEG is number 3, not 2.
    ASSERT_EQ(images.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(images[size_t(i)].Number, i + 1);
    }
    EXPECT_EQ(images[0].MimeType, QStringLiteral("image/png"));
    EXPECT_EQ(images[0].FileExtension, QStringLiteral(".png"));
    EXPECT_TRUE(images[0].HasPosition);
    EXPECT_DOUBLE_EQ(images[0].Width(), 100);
    EXPECT_DOUBLE_EQ(images[0].Top, 70);
    // Both fakes have readable bounds, so the missing position here goes with the missing data.
    for (size_t placeholder : {size_t(1), size_t(3)}) {
        EXPECT_TRUE(images[placeholder].Data.isEmpty());
        EXPECT_TRUE(images[placeholder].MimeType.isEmpty());
        EXPECT_FALSE(images[placeholder].HasPosition);
    }
    EXPECT_EQ(images[2].MimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(images[2].FileExtension, QStringLiteral(".jpg"));
    EXPECT_EQ(images[2].Data, kJpeg);
}

TEST(PdfLexoraImageExtractorTest, UnreadableBoundsKeepTheData)
{
    FakeImage image;
    image.Png = QByteArray("png");
    image.BoundsFail = true;
    PdfLexoraImage record;
    // Bounds that throw cost the record its position, not its data, and the call still succeeds.
    ASSERT_TRUE(PdfLexoraImageExtractor::TryCreateImage(image, 5, record));
    EXPECT_EQ(record.Data, QByteArray("png"));
    EXPECT_FALSE(record.HasPosition);
    EXPECT_DOUBLE_EQ(record.Width(), 0);
}

TEST(PdfLexoraImageExtractorTest, ListingFailureOfThePagePropagates)
{
    test::FakePdfPage page;
    page.FailingOperations = {QStringLiteral("Images")};
    EXPECT_THROW(PdfLexoraImageExtractor().ExtractImages(page), PdfParserError);
}

TEST(PdfLexoraImageExtractorTest, JpegNeedsBothMarkersAndMoreThanThreeBytes)
{
    EXPECT_TRUE(PdfLexoraImageExtractor::IsJpeg(QByteArray::fromHex("ffd8ffd9")));
    // Three bytes cannot hold two separate two-byte markers.
    EXPECT_FALSE(PdfLexoraImageExtractor::IsJpeg(QByteArray::fromHex("ffd8d9")));
    EXPECT_FALSE(PdfLexoraImageExtractor::IsJpeg(QByteArray::fromHex("ffd80000")));
    EXPECT_FALSE(PdfLexoraImageExtractor::IsJpeg(QByteArray()));
}

} // namespace
} // namespace qzo
