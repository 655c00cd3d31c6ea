/*
 * Checks that a spool of pages gives back what was put in, first in, first out. A page goes in as
 * lines and images or as bytes already encoded, and comes out in either form, so the two ways can
 * be mixed in one spool. The helpers compare decoded pages with the originals value by value,
 * without tolerance. Misuse of the spool's order raises std::logic_error, while bytes that are not
 * one whole page raise std::runtime_error.
 */
#include "pdf/extraction/PdfLexoraPageSpool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qzo {
namespace {

PdfLexoraWord Word(const QString& text, double left, double baseline)
{
    PdfLexoraWord word;
    word.Text = text;
    word.FontName = QStringLiteral("Helvetica-Bold");
    word.Left = left;
    word.Right = left + 20.25;
    word.Top = 712.125;
    // A third has no exact binary form, so a value shortened or rounded in storage would fail the
    // exact comparisons below.
    word.Bottom = 700.0 / 3.0;
    word.PointSize = 11.5;
    word.BaselineY = baseline;
    word.SourceIndex = 7;
    word.IsBold = true;
    return word;
}

void ExpectSameWord(const PdfLexoraWord& a, const PdfLexoraWord& b)
{
    EXPECT_EQ(a.Text, b.Text);
    EXPECT_EQ(a.FontName, b.FontName);
    EXPECT_EQ(a.Left, b.Left);
    EXPECT_EQ(a.Right, b.Right);
    EXPECT_EQ(a.Top, b.Top);
    EXPECT_EQ(a.Bottom, b.Bottom);
    EXPECT_EQ(a.PointSize, b.PointSize);
    // NaN is unequal to itself, so a plain comparison would fail on a baseline correctly restored
    // as NaN. Both sides must agree on being NaN before the values are compared.
    EXPECT_EQ(std::isnan(a.BaselineY), std::isnan(b.BaselineY));
    if (!std::isnan(a.BaselineY))
        EXPECT_EQ(a.BaselineY, b.BaselineY);
    EXPECT_EQ(a.SourceIndex, b.SourceIndex);
    EXPECT_EQ(a.IsBold, b.IsBold);
}

void ExpectSameLine(const PdfLexoraTextLine& a, const PdfLexoraTextLine& b)
{
    EXPECT_EQ(a.Text(), b.Text());
    EXPECT_EQ(a.Left(), b.Left());
    EXPECT_EQ(a.Top(), b.Top());
    EXPECT_EQ(a.Bottom(), b.Bottom());
    EXPECT_EQ(a.Height(), b.Height());
    EXPECT_EQ(a.FontSize(), b.FontSize());
    EXPECT_EQ(a.WordCount(), b.WordCount());
    EXPECT_EQ(a.HasPosition(), b.HasPosition());
    EXPECT_EQ(a.IsBold(), b.IsBold());
    // The loop indexes both lists, so the sizes must match first. A failed ASSERT leaves this
    // helper, not the test that called it.
    ASSERT_EQ(a.Words().size(), b.Words().size());
    for (std::size_t i = 0; i < a.Words().size(); ++i)
        ExpectSameWord(a.Words()[i], b.Words()[i]);
}

// Lines with words (a baseline that is not a number, a height that is not the box's), lines of
// text alone.
PdfLexoraTextLineList SampleLines()
{
    // The lines are built afresh on each call, so a test can compare decoded lines with a second,
    // independent set. The accented letters show that text beyond ASCII survives.
    return {
        std::make_shared<const PdfLexoraTextLine>(
            QStringLiteral("Grüße aus Zürich"),
            std::vector<PdfLexoraWord>{Word(QStringLiteral("Grüße"), 72.1, 701.5),
                                       Word(QStringLiteral("Zürich"), 130, std::numeric_limits<double>::quiet_NaN())},
            72.1, 712.125, 700.0 / 3.0, 11.5, 2, true),
        PdfLexoraTextLine::WithoutWords(QStringLiteral("joined"), 10, 50, 20, 12.5, 9, 1, false),
        PdfLexoraTextLine::FromText(QStringLiteral("fallback text")),
    };
}

void ExpectSameLines(const PdfLexoraTextLineList& a, const PdfLexoraTextLineList& b)
{
    ASSERT_EQ(a.size(), b.size());
    // The pointers are followed because decoded lines are new objects with equal values.
    for (std::size_t i = 0; i < a.size(); ++i)
        ExpectSameLine(*a[i], *b[i]);
}

// Pages come back in the order they went in, every value exactly as it was: lines, images and
// placeholders, and empty pages.
TEST(PdfLexoraPageSpoolTest, PagesComeBackInOrderExactly)
{
    const PdfLexoraTextLineList first = SampleLines();
    PdfLexoraImage image;
    image.MimeType = QStringLiteral("image/png");
    image.FileExtension = QStringLiteral(".png");
    // The length is given because the data holds a zero byte, at which the constructor would
    // otherwise stop: 1 + 3 + 1 + 4 = 9 bytes.
    image.Data = QByteArray("\x89PNG\0data", 9);
    image.Left = 1.5;
    image.Right = 99.25;
    image.Top = 300;
    image.Bottom = 200;
    image.Number = 1;
    image.HasPosition = true;
    PdfLexoraImage placeholder;
    placeholder.Number = 2;

    PdfLexoraPageSpool spool;
    spool.Put(first, {image, placeholder});
    // An empty page takes up a place in the order, and the next page, with one line of empty text,
    // must not be confused with it.
    spool.Put({}, {});
    spool.Put({PdfLexoraTextLine::FromText(QString())}, {});

    PdfLexoraTextLineList lines;
    std::vector<PdfLexoraImage> images;
    spool.Take(lines, images);
    ExpectSameLines(first, lines);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].MimeType, image.MimeType);
    EXPECT_EQ(images[0].FileExtension, image.FileExtension);
    EXPECT_EQ(images[0].Data, image.Data);
    EXPECT_EQ(images[0].Left, 1.5);
    EXPECT_EQ(images[0].Right, 99.25);
    EXPECT_EQ(images[0].Top, 300);
    EXPECT_EQ(images[0].Bottom, 200);
    EXPECT_EQ(images[0].Number, 1);
    EXPECT_TRUE(images[0].HasPosition);
    EXPECT_TRUE(images[1].Data.isEmpty());
    EXPECT_TRUE(images[1].MimeType.isEmpty());
    EXPECT_EQ(images[1].Number, 2);
    EXPECT_FALSE(images[1].HasPosition);

    // The same two containers are passed again while still holding the first page, so Take has to
    // replace their contents rather than append.
    spool.Take(lines, images);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(images.empty());
    spool.Take(lines, images);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]->Text().isEmpty());
    EXPECT_FALSE(lines[0]->HasPosition());

    // Three pages went in and three came out, so a fourth Take has nothing to return.
    EXPECT_THROW(spool.Take(lines, images), std::logic_error);
    // Put is refused once the pages have been taken, so a caller must put all pages before it
    // starts taking.
    EXPECT_THROW(spool.Put({}, {}), std::logic_error);
}

// A page encoded elsewhere passes through the spool as its bytes, between pages put whole, and
// decodes to the page, with its rulings when they were read (none found is not none read); bytes
// that do not hold exactly one page are refused.
TEST(PdfLexoraPageSpoolTest, EncodedPagesPassThroughUnchanged)
{
    PdfLexoraImage image;
    image.Data = QByteArray("\0\1\2", 3);
    image.Number = 4;
    // A drawn line and the edge of a shaded band.
    const std::vector<PdfLexoraTableRuling> rulings = {{72, 422, 680.5, 680.5, false}, {222, 222, 580, 680, true}};
    const QByteArray encoded = PdfLexoraPageSpool::Encode(SampleLines(), {image}, rulings);

    PdfLexoraPageSpool spool;
    spool.Put({PdfLexoraTextLine::FromText(QStringLiteral("before"))}, {});
    spool.PutEncoded(encoded);
    // The vector is spelled out because a bare {} would make an empty optional, meaning rulings
    // not read, instead of rulings read with none found.
    spool.PutEncoded(PdfLexoraPageSpool::Encode({}, {}, std::vector<PdfLexoraTableRuling>{}));
    spool.Put({PdfLexoraTextLine::FromText(QStringLiteral("after"))}, {});

    PdfLexoraTextLineList lines;
    std::vector<PdfLexoraImage> images;
    spool.Take(lines, images);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->Text(), QStringLiteral("before"));
    // Taken as bytes, the page is identical to what was put in, with no decoding and encoding
    // again on the way.
    EXPECT_EQ(spool.TakeEncoded(), encoded);
    PdfLexoraPageSpool::Rulings read;
    PdfLexoraPageSpool::Decode(spool.TakeEncoded(), lines, images, &read);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(images.empty());
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->empty());
    // This page was put without rulings, so Decode must clear the value that read still holds from
    // the page before.
    PdfLexoraPageSpool::Decode(spool.TakeEncoded(), lines, images, &read);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->Text(), QStringLiteral("after"));
    EXPECT_FALSE(read.has_value());

    // The bytes decode without a spool, and the rulings come back in their original order.
    PdfLexoraPageSpool::Decode(encoded, lines, images, &read);
    ExpectSameLines(SampleLines(), lines);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Data, image.Data);
    EXPECT_EQ(images[0].Number, 4);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ((*read)[i].X1, rulings[i].X1);
        EXPECT_EQ((*read)[i].X2, rulings[i].X2);
        EXPECT_EQ((*read)[i].Y1, rulings[i].Y1);
        EXPECT_EQ((*read)[i].Y2, rulings[i].Y2);
        EXPECT_EQ((*read)[i].IsBandEdge, rulings[i].IsBandEdge);
    }

    // One byte short, one page too many and no bytes at all are refused alike; for the doubled
    // bytes this means that data left over after a complete page is an error, not ignored.
    EXPECT_THROW(PdfLexoraPageSpool::Decode(encoded.left(encoded.size() - 1), lines, images), std::runtime_error);
    EXPECT_THROW(PdfLexoraPageSpool::Decode(encoded + encoded, lines, images), std::runtime_error);
    EXPECT_THROW(PdfLexoraPageSpool::Decode(QByteArray(), lines, images), std::runtime_error);
}

} // namespace
} // namespace qzo
