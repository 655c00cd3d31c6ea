/*
 * Builds small PDFs, writes them to a temporary folder and opens them through the parser, then
 * compares what the pages give with the numbers the PDFs were drawn from. The fixture supplies the
 * folder and a default parser. The tests of memory use construct MuPdfDocument themselves and read
 * MemoryInUse from it, and the last test makes a parser with a budget of its own. Pages are loaded
 * by an index from 0, while their Number counts from 1.
 */
#include "pdf/parser/MuPdfDocument.h"
#include "pdf/parser/MuPdfImage.h"
#include "pdf/parser/MuPdfParser.h"
#include "pdf/parser/PdfParserError.h"
#include "support/TestPdfWriter.h"

#include <QTemporaryDir>

#include <algorithm>

#include "support/PdfRecordBuilders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::Texts;

using test::TestPdfWriter;
using ::testing::HasSubstr;

class MuPdfParserTest : public ::testing::Test
{
protected:
    // Writing again under the same name replaces the earlier file, so a document opened from it
    // should be gone by then. The QFile closes as it goes out of scope, which puts the bytes on
    // disk before the caller opens the path.
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("file.pdf"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // An ASSERT macro returns void and would not compile in a function that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    std::unique_ptr<IPdfParserDocument> Open(const TestPdfWriter& pdf)
    {
        return m_parser.Open(Write(pdf.Bytes()));
    }

        // Declared before the parser, so the folder is removed after the parser is destroyed.
        QTemporaryDir m_dir;
    MuPdfParser m_parser;
};

TEST_F(MuPdfParserTest, LettersCarryBaselineBoxSizeAndFontInUserSpace)
{
    TestPdfWriter pdf;
    pdf.AddPage().Text(72, 700, 12, QStringLiteral("Hello world"), TestPdfWriter::Font::HelveticaBold);
    auto document = Open(pdf);
    ASSERT_EQ(document->PageCount(), 1);
    const PdfParserPagePtr page = document->LoadPage(0);
    EXPECT_EQ(page->Number(), 1);
    EXPECT_DOUBLE_EQ(page->Width(), 612);
    EXPECT_DOUBLE_EQ(page->Height(), 792);

    const PdfParserPageText text = page->Letters();
    ASSERT_FALSE(text.Letters.empty());
    const PdfParserLetter& h = text.Letters.front();
    EXPECT_EQ(h.Text(), QStringLiteral("H"));
    // User space has its origin at the bottom left with y upwards. MuPDF counts y downwards, so an
    // unflipped baseline would read 792 - 700 = 92 here.
    EXPECT_NEAR(h.OriginX, 72, 0.01);
    EXPECT_NEAR(h.OriginY, 700, 0.01);
    EXPECT_NEAR(h.PointSize, 12, 0.01);
    // An H has no ink below its baseline, so a bottom under 700 shows that the box takes in the
    // font's descent.
    EXPECT_LT(h.Box.Bottom, 700);
    EXPECT_GT(h.Box.Top, 708);
    EXPECT_NEAR(h.Box.Left, 72, 0.01);
    EXPECT_THAT(text.FontName(h).toStdString(), HasSubstr("Bold"));
    // The letters of one font share its name's index.
    EXPECT_EQ(text.FontNames.size(), 1u);
    for (const PdfParserLetter& letter : text.Letters)
        EXPECT_EQ(letter.FontIndex, h.FontIndex);

    EXPECT_EQ(Texts(page->NearestNeighbourWords()), QStringList({"Hello", "world"}));
    EXPECT_EQ(Texts(page->DefaultWords()), QStringList({"Hello", "world"}));
    EXPECT_EQ(page->ContentOrderText().trimmed(), QStringLiteral("Hello world"));
}

TEST_F(MuPdfParserTest, KerningGapsSplitWordsAndSmallKerningDoesNot)
{
    TestPdfWriter pdf;
    // The numbers are thousandths of the font size, taken off the advance: at size 10, 40 pulls
    // "ning" 0.4 points closer, while -600 opens a gap of 6 points before "apart".
    pdf.AddPage().TextArray(72, 600, 10, {QStringLiteral("Ker"), 40.0, QStringLiteral("ning"), -600.0, QStringLiteral("apart")});
    auto document = Open(pdf);
    EXPECT_EQ(Texts(document->LoadPage(0)->NearestNeighbourWords()), QStringList({"Kerning", "apart"}));
}

TEST_F(MuPdfParserTest, InvisibleTextIsRead)
{
    TestPdfWriter pdf;
    // Scans often carry their recognised text as an invisible layer over the picture; skipping it
    // would leave such pages without words.
    pdf.AddPage().InvisibleText(100, 400, 11, QStringLiteral("Scanned"));
    auto document = Open(pdf);
    EXPECT_EQ(Texts(document->LoadPage(0)->NearestNeighbourWords()), QStringList({"Scanned"}));
}

TEST_F(MuPdfParserTest, RotatedPageIsReadInItsShownFrame)
{
    TestPdfWriter pdf;
    pdf.AddPage(612, 792, 90).Text(72, 700, 12, QStringLiteral("Turned"));
    auto document = Open(pdf);
    const PdfParserPagePtr page = document->LoadPage(0);
    // A quarter turn swaps the sides of the 612 x 792 page.
    EXPECT_DOUBLE_EQ(page->Width(), 792);
    EXPECT_DOUBLE_EQ(page->Height(), 612);
    const PdfParserLetter first = page->Letters().Letters.front();
    // Turned a quarter clockwise: user (x, y) shows at (y, width - x).
    EXPECT_NEAR(first.OriginX, 700, 0.01);
    EXPECT_NEAR(first.OriginY, 612 - 72, 0.01);
}

TEST_F(MuPdfParserTest, PathsKeepRulesAndMergeFillThenStroke)
{
    TestPdfWriter pdf;
    pdf.AddPage()
        .Line(50, 500, 300, 500)
        .Rect(50, 300, 200, 100, true, true)
        .Rect(60, 100, 10, 2, true, false)
        .Line(400, 100, 400, 400);
    auto document = Open(pdf);
    const std::vector<PdfParserPath> paths = document->LoadPage(0)->Paths();
    // MuPDF reports the fill and the stroke of a shape as two drawing calls. Four paths, not five,
    // show that the second shape's two calls became one.
    ASSERT_EQ(paths.size(), 4u);

    ASSERT_TRUE(paths[0].Bounds.has_value());
    EXPECT_NEAR(paths[0].Bounds->Left, 50, 0.01);
    EXPECT_NEAR(paths[0].Bounds->Right, 300, 0.01);
    EXPECT_NEAR(paths[0].Bounds->Bottom, 500, 0.01);
    // A level rule has bounds without height, and the line width is not added. Treating such
    // bounds as empty would lose the rule.
    EXPECT_DOUBLE_EQ(paths[0].Bounds->Height(), 0.0);
    EXPECT_TRUE(paths[0].IsStroked);
    EXPECT_FALSE(paths[0].IsFilled);

    EXPECT_TRUE(paths[1].IsStroked);
    EXPECT_TRUE(paths[1].IsFilled);
    // The rectangle starts at y = 300 and is 100 high.
    EXPECT_NEAR(paths[1].Bounds->Top, 400, 0.01);
    EXPECT_NEAR(paths[1].Bounds->Bottom, 300, 0.01);

    EXPECT_FALSE(paths[2].IsStroked);
    EXPECT_TRUE(paths[2].IsFilled);

    EXPECT_DOUBLE_EQ(paths[3].Bounds->Width(), 0.0);
    EXPECT_NEAR(paths[3].Bounds->Height(), 300, 0.01);
}

TEST_F(MuPdfParserTest, ImagesComeWithBoundsAndPng)
{
    // Four pixels in each array: 4 x 3 bytes of RGB and 4 x 4 bytes of CMYK.
    const QByteArray rgb = QByteArray::fromHex("ff0000" "00ff00" "0000ff" "ffffff");
    const QByteArray cmyk = QByteArray::fromHex("ff000000" "00ff0000" "0000ff00" "000000ff");
    TestPdfWriter pdf;
    pdf.AddPage()
        .Image(100, 200, 50, 40, 2, 2, rgb)
        .Image(300, 500, 20, 20, 2, 2, cmyk, TestPdfWriter::ColorSpace::Cmyk);
    auto document = Open(pdf);
    const auto images = document->LoadPage(0)->Images();
    ASSERT_EQ(images.size(), 2u);
    const PdfParserRect first = images[0]->Bounds();
    EXPECT_NEAR(first.Left, 100, 0.01);
    EXPECT_NEAR(first.Bottom, 200, 0.01);
    EXPECT_NEAR(first.Right, 150, 0.01);
    EXPECT_NEAR(first.Top, 240, 0.01);
    // PNG has no CMYK colour type, so the second image has to change colour space on its way.
    for (const auto& image : images) {
        QByteArray png;
        ASSERT_TRUE(image->TryConvertToPng(png));
        EXPECT_TRUE(png.startsWith("\x89PNG"));
        EXPECT_FALSE(image->RawStreamBytes().isEmpty());
    }
}

// A small file may declare an image of 30000 x 30000 pixels (2.7 GB decoded): it is converted
// subsampled, within the pixel limit and still larger than a screen shows of the page.
TEST_F(MuPdfParserTest, HugeImagesAreConvertedSubsampled)
{
    TestPdfWriter pdf;
    // The data holds a single RGB pixel; the declared size is what makes the image huge.
    pdf.AddPage().Image(72, 300, 200, 200, 30000, 30000, QByteArray(3, char(0x40)));
    auto document = Open(pdf);
    const auto images = document->LoadPage(0)->Images();
    ASSERT_EQ(images.size(), 1u);
    QByteArray png;
    ASSERT_TRUE(images[0]->TryConvertToPng(png));
    // The signature (8 bytes), the chunk's length and type (4 each), then width and height (4
    // each) make the 24 bytes read below.
    ASSERT_GE(png.size(), 24);
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    // Bytes 00 00 07 53 give 7 x 256 + 83 = 1875. Going through quint8 first keeps a byte from
    // 0x80 up from being sign-extended where char is signed.
    const auto bigEndian = [&png](int at) {
        return (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16)
               | (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
    };
    const quint32 width = bigEndian(16); // IHDR
    const quint32 height = bigEndian(20);
    EXPECT_EQ(width, height);
    // Multiplied in 64 bits, so that an oversized result cannot wrap round and pass.
    EXPECT_LE(qint64(width) * height, MuPdfImage::MaxPngPixels);
    EXPECT_GE(width, 1024u);
}

TEST_F(MuPdfParserTest, PagesAreNumberedInDocumentOrder)
{
    TestPdfWriter pdf;
    pdf.AddPage().Text(72, 700, 12, QStringLiteral("one"));
    pdf.AddPage(400, 300).Text(72, 200, 12, QStringLiteral("two"));
    auto document = Open(pdf);
    ASSERT_EQ(document->PageCount(), 2);
    const PdfParserPagePtr second = document->LoadPage(1);
    EXPECT_EQ(second->Number(), 2);
    EXPECT_DOUBLE_EQ(second->Width(), 400);
    EXPECT_EQ(second->RawText(), QStringLiteral("two"));
}

// A flat page tree of thousands of pages, the font and page size inherited from its root.
QByteArray PagesSideBySide(int pages, int declared)
{
    // Objects are numbered in the order they are added: 1 catalog, 2 page tree, 3 font, 4 a
    // filler, then page p (from 0) at 5 + 2p with its content at 6 + 2p. The references are
    // written from these formulas, so the order of the add calls must not change.
    QByteArray out = "%PDF-1.7\n";
    std::vector<qsizetype> offsets;
    // The offset is taken before the object is appended and so points at its "N 0 obj" line; the
    // count after the push is its number, starting at 1.
    const auto add = [&](const QByteArray& object) {
        offsets.push_back(out.size());
        out += QByteArray::number(qulonglong(offsets.size())) + " 0 obj\n" + object + "\nendobj\n";
    };
    QByteArray kids;
    for (int p = 0; p < pages; ++p)
        kids += QByteArray::number(5 + 2 * p) + " 0 R ";
    add("<< /Type /Catalog /Pages 2 0 R >>");
    add("<< /Type /Pages /MediaBox [0 0 300 400] /Resources << /Font << /F1 3 0 R >> >> /Kids [" + kids
        + "] /Count " + QByteArray::number(declared) + " >>");
    add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // Takes number 4; without it the first page would become object 4 and the kids list would
    // point at content streams.
    add("<< >>"); // unused
    for (int p = 0; p < pages; ++p) {
        const QByteArray content = "BT /F1 12 Tf 20 300 Td (page" + QByteArray::number(p + 1) + ") Tj ET";
        add("<< /Type /Page /Parent 2 0 R /Contents " + QByteArray::number(6 + 2 * p) + " 0 R >>");
        // The length leaves out the line break before endstream: for page 1 it is 36.
        add("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    const qsizetype xref = out.size();
    // One more than the objects, for the free entry 0: 3000 pages make 6004 objects and 6005
    // entries.
    out += "xref\n0 " + QByteArray::number(qulonglong(offsets.size() + 1)) + "\n0000000000 65535 f \n";
    // Entries must be exactly 20 bytes long, because readers find one by multiplying its number:
    // ten digits padded with zeros, then ten more characters.
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(qulonglong(offsets.size() + 1)) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

TEST_F(MuPdfParserTest, ThousandsOfPagesSideBySideAreFoundByNumberWithWhatTheyInherit)
{
    // The second claims more pages than it holds.
    for (const int declared : {3000, 4000}) {
        auto document = m_parser.Open(Write(PagesSideBySide(3000, declared)));
        // The count is the one the file declares, even where 1000 of the 4000 pages do not exist.
        ASSERT_EQ(document->PageCount(), declared);
        // Both ends, neighbours and jumps backwards, so that finding a page cannot lean on reading
        // in order.
        for (const int index : {0, 2999, 1234, 54, 55, 1500}) {
            const PdfParserPagePtr page = document->LoadPage(index);
            EXPECT_DOUBLE_EQ(page->Width(), 300) << index;
            EXPECT_EQ(page->RawText(), QStringLiteral("page%1").arg(index + 1));
        }
        // Index 3000 is past the declared count in the first file and within it in the second,
        // where the page is missing; both must throw.
        EXPECT_THROW(document->LoadPage(3000), PdfParserError);
    }
}

// MuPDF refuses an image declared 100000 pixels wide outright, which stopped the whole page.
TEST_F(MuPdfParserTest, AnImageMuPdfRefusesCostsTheImageNotThePageText)
{
    TestPdfWriter pdf;
    pdf.AddPage()
        .Text(72, 700, 12, QStringLiteral("before"))
        .Image(72, 300, 200, 200, 100000, 100000, QByteArray(3, char(0x40)))
        .Text(72, 100, 12, QStringLiteral("after"))
        .Line(72, 90, 300, 90);
    auto document = Open(pdf);
    const PdfParserPagePtr page = document->LoadPage(0);
    EXPECT_EQ(Texts(page->NearestNeighbourWords()), QStringList({"before", "after"}));
    const auto images = page->Images();
    ASSERT_EQ(images.size(), 1u);
    // The refused image keeps its place in the list as a null pointer, so callers must test an
    // entry before using it.
    EXPECT_EQ(images[0], nullptr);
    const std::vector<PdfParserPath> paths = page->Paths();
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_TRUE(paths[0].Bounds.has_value());
    EXPECT_NEAR(paths[0].Bounds->Right, 300, 0.01);
}

TEST_F(MuPdfParserTest, UnreadableFilesRaiseParserErrorsThatSayWhatIsWrong)
{
    TestPdfWriter valid;
    for (int i = 0; i < 3; ++i) {
        valid.AddPage().Text(72, 700, 12, QStringLiteral("page text"));
    }
    TestPdfWriter locked;
    locked.AddPage().Text(72, 700, 12, QStringLiteral("secret"));
    locked.SetPasswordProtected(true);
    QByteArray garbage(4096, '\0');
    // A fixed formula gives the same bytes on every run: 13, then 7932 % 251 = 151, and so on.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);

    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* message;
        PdfParserErrorKind kind;
    };
    const Case cases[] = {
        {"empty", QByteArray(), "is empty", PdfParserErrorKind::Damaged},
        {"corrupt", TestPdfWriter::CorruptFile(), "cannot be read as a PDF", PdfParserErrorKind::Damaged},
        {"garbage", garbage, "cannot be read as a PDF", PdfParserErrorKind::Damaged},
        {"truncated", TestPdfWriter::Truncated(valid.Bytes(), 0.1), "cannot be read as a PDF",
         PdfParserErrorKind::Damaged},
        {"encrypted", locked.Bytes(), "protected by a password", PdfParserErrorKind::Protected},
    };
    for (const Case& c : cases) {
        const QString path = Write(c.bytes, QString::fromLatin1(c.name) + ".pdf");
        // Caught by hand because both the message and the kind are checked.
        try {
            m_parser.Open(path);
            ADD_FAILURE() << c.name << " opened";
        } catch (const PdfParserError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.name;
            EXPECT_EQ(error.Kind(), c.kind) << c.name;
        }
    }
    try {
        m_parser.Open(m_dir.filePath(QStringLiteral("missing.pdf")));
        ADD_FAILURE() << "a missing file opened";
    } catch (const PdfParserError& error) {
        // A missing file is told apart from an empty one, which counts as damaged.
        EXPECT_EQ(error.Kind(), PdfParserErrorKind::Unreadable);
    }
}

// Each image is converted once, so what was decoded for it is not kept afterwards: a file of many
// large images read page by page holds none of them decoded.
TEST_F(MuPdfParserTest, DecodedImagesAreNotKeptOnceConverted)
{
    constexpr int kPages = 6;
    constexpr std::size_t kSide = 1200; // 4.3 MB decoded
    TestPdfWriter pdf;
    for (int i = 0; i < kPages; ++i)
        pdf.AddPage().Image(72, 300, 200, 200, kSide, kSide, QByteArray(3, char(0x10 * (i + 1))));
    MuPdfDocument document(Write(pdf.Bytes()));
    for (int i = 0; i < kPages; ++i) {
        const auto images = document.LoadPage(i)->Images();
        ASSERT_EQ(images.size(), 1u);
        QByteArray png;
        ASSERT_TRUE(images[0]->TryConvertToPng(png)) << i;
        // Measured while the image objects still exist, so the release cannot depend on destroying
        // them. The limit is the 4,320,000 bytes of one decoded image: keeping even one would
        // fail.
        EXPECT_LT(document.MemoryInUse(), kSide * kSide * 3) << "after image " << i;
    }
}

// Images too large to convert whole are decoded subsampled through MuPDF's cache, which keeps
// only a bounded amount of them however many there are.
TEST_F(MuPdfParserTest, TheCacheOfSubsampledImagesIsBounded)
{
    constexpr int kPages = 4;
    TestPdfWriter pdf;
    for (int i = 0; i < kPages; ++i) // each 1750 x 1750 once subsampled, 9.2 MB
        pdf.AddPage().Image(72, 300, 200, 200, 3500, 3500, QByteArray(3, char(0x10 * (i + 1))));
    MuPdfDocument document(Write(pdf.Bytes()));
    std::size_t most = 0;
    for (int i = 0; i < kPages; ++i) {
        const auto images = document.LoadPage(i)->Images();
        ASSERT_EQ(images.size(), 1u);
        QByteArray png;
        ASSERT_TRUE(images[0]->TryConvertToPng(png)) << i;
        // The peak is kept, since a later page may push earlier images out of the cache.
        most = std::max(most, document.MemoryInUse());
    }
    // Two subsampled images (18.4 MB) fit under 20 MiB; three (27.6 MB) would not.
    EXPECT_LT(most, std::size_t(20) << 20);
}

// What MuPDF parsed for a page (here its content stream's dictionary) is let go once the page is
// read, so reading a long file does not hold a little more for every page.
TEST_F(MuPdfParserTest, ObjectsParsedForPagesReadBeforeAreLetGo)
{
    constexpr int kPages = 3000;
    TestPdfWriter pdf;
    for (int i = 0; i < kPages; ++i)
        pdf.AddPage().Text(72, 700, 12, QStringLiteral("Page %1").arg(i + 1));
    MuPdfDocument document(Write(pdf.Bytes()));
    std::size_t early = 0;
    for (int i = 0; i < kPages; ++i) {
        ASSERT_FALSE(document.LoadPage(i)->Letters().Letters.empty()) << i;
        // The baseline is taken after 100 pages, when what is loaded once for the whole document
        // is already counted.
        if (i == 99)
            early = document.MemoryInUse();
    }
    // 64 KiB over the remaining 2900 pages allows about 22 bytes a page.
    EXPECT_LT(document.MemoryInUse(), early + (std::size_t(64) << 10));
}

// Past MuPDF's memory budget a page fails as too large, not as damaged.
TEST_F(MuPdfParserTest, APagePastTheMemoryBudgetIsTooLarge)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& dense = pdf.AddPage();
    // 200 lines of 500 letters; the last baseline is at 780 - 199 x 3.5 = 83.5, still on the page.
    for (int i = 0; i < 200; ++i)
        dense.Text(10, 780 - i * 3.5, 3, QString(500, QLatin1Char('a' + i % 26)));
    const QString path = Write(pdf.Bytes());
    MuPdfParser tight(std::size_t(1) << 20);
    // Opening has to succeed within the 1 MiB; an error here lies outside the try and fails the
    // test.
    auto document = tight.Open(path);
    try {
        document->LoadPage(0)->Letters();
        ADD_FAILURE() << "100,000 letters read in 1 MiB";
    } catch (const PdfParserError& error) {
        EXPECT_EQ(error.Kind(), PdfParserErrorKind::TooLarge) << error.what();
    }
}

} // namespace
} // namespace qzo
