#include "pdf/parser/MuPdfParser.h"
#include "pdf/parser/PdfParserError.h"
#include "pdf/parser/PdfParserPageSnapshot.h"
#include "support/TestPdfWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string_view>

namespace qzo {
namespace {

using test::TestPdfWriter;

QString Number(double value)
{
    return QString::number(value, 'g', 17);
}

// A letter with the name of its font, or (a word's letter, read without its page) its font's index.
QString Describe(const PdfParserLetter& letter, const QString& fontName)
{
    return QStringList{letter.Text(),
                       fontName,
                       Number(letter.Box.Left),
                       Number(letter.Box.Bottom),
                       Number(letter.Box.Right),
                       Number(letter.Box.Top),
                       Number(letter.OriginX),
                       Number(letter.OriginY),
                       Number(letter.PointSize)}
        .join(u'|');
}

QStringList Describe(const PdfParserPageText& text)
{
    QStringList lines;
    for (const PdfParserLetter& letter : text.Letters)
        lines << Describe(letter, text.FontName(letter));
    return lines;
}

QStringList Describe(const std::vector<PdfParserWord>& words)
{
    QStringList lines;
    for (const PdfParserWord& word : words) {
        lines << QStringList{word.Text, word.FontName.isNull() ? QStringLiteral("<null>") : word.FontName,
                             Number(word.Box.Left), Number(word.Box.Bottom), Number(word.Box.Right),
                             Number(word.Box.Top)}
                     .join(u'|');
        for (const PdfParserLetter& letter : word.Letters)
            lines << Describe(letter, Number(letter.FontIndex));
    }
    return lines;
}

// A page's drawings as a comparable list, or the error reading them raised.
QStringList PathAnswers(const IPdfParserPage& page)
{
    QStringList lines;
    try {
        for (const PdfParserPath& path : page.Paths()) {
            QStringList line{path.IsStroked ? QStringLiteral("stroked") : QStringLiteral("-"),
                             path.IsFilled ? QStringLiteral("filled") : QStringLiteral("-")};
            if (path.Bounds) {
                line << Number(path.Bounds->Left) << Number(path.Bounds->Bottom) << Number(path.Bounds->Right)
                     << Number(path.Bounds->Top);
            }
            lines << line.join(u'|');
        }
    } catch (const PdfParserError& error) {
        lines << QStringLiteral("error: ") + QString::fromUtf8(error.what());
    }
    return lines;
}

// A one-page PDF whose page draws a rule and carries a square annotation and a text field, each
// drawn by its own appearance stream (the field filled, then stroked: two paths). `squareSlip` is
// put in the square's appearance.
QByteArray PageWithAnnotations(const QByteArray& squareSlip = {})
{
    const QByteArray contents = "0 0 0 RG 1 w 72 700 m 540 700 l S\n";
    const QByteArray square = "1 0 0 RG 2 w 1 1 98 48 re S\n" + squareSlip;
    const QByteArray field = "0 0 1 rg 0 0 150 20 re f 0 0 0 RG 0 0 150 20 re S\n";
    const std::vector<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [5 0 R 6 0 R] >>",
        "<< /Length " + QByteArray::number(contents.size()) + " >>\nstream\n" + contents + "endstream",
        "<< /Type /Annot /Subtype /Square /Rect [100 400 200 450] /AP << /N 7 0 R >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [100 300 250 320] /AP << /N 8 0 R >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 100 50] /Length " + QByteArray::number(square.size())
            + " >>\nstream\n" + square + "endstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 150 20] /Length " + QByteArray::number(field.size())
            + " >>\nstream\n" + field + "endstream",
    };
    QByteArray file = "%PDF-1.7\n";
    std::vector<int> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(int(file.size()));
        file += QByteArray::number(int(i) + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = int(file.size());
    file += "xref\n0 " + QByteArray::number(int(objects.size()) + 1) + "\n0000000000 65535 f \n";
    for (const int offset : offsets)
        file += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    file += "trailer\n<< /Size " + QByteArray::number(int(objects.size()) + 1) + " /Root 1 0 R >>\nstartxref\n"
            + QByteArray::number(xref) + "\n%%EOF\n";
    return file;
}

// Everything the text operations of a page answer, in one comparable list.
QStringList TextAnswers(const IPdfParserPage& page)
{
    QStringList answers{Number(page.Number()), Number(page.Width()), Number(page.Height())};
    answers << QStringLiteral("letters") << Describe(page.Letters());
    answers << QStringLiteral("nearest") << Describe(page.NearestNeighbourWords());
    answers << QStringLiteral("default") << Describe(page.DefaultWords());
    answers << QStringLiteral("content order") << page.ContentOrderText();
    answers << QStringLiteral("raw") << page.RawText();
    return answers;
}

class PdfParserPageSnapshotTest : public ::testing::Test
{
protected:
    std::unique_ptr<IPdfParserDocument> Open(const TestPdfWriter& pdf)
    {
        const QString path = m_dir.filePath(QStringLiteral("file.pdf"));
        EXPECT_TRUE(pdf.Save(path));
        return m_parser.Open(path);
    }

    std::unique_ptr<IPdfParserDocument> Open(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("raw.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        return m_parser.Open(path);
    }

    QTemporaryDir m_dir;
    MuPdfParser m_parser;
};

// Pages that exercise the word grouping: fonts and sizes, kerning, ligatures, a simulated bold
// drawn twice, text drawn out of reading order, invisible text, a rotated page and a page
// without text.
TEST_F(PdfParserPageSnapshotTest, AnswersAsTheParsersPageAndOutlivesIt)
{
    TestPdfWriter pdf;
    pdf.AddPage()
        .Text(72, 760, 9, QStringLiteral("Running head"))
        .Text(72, 700, 18, QStringLiteral("Heading"), TestPdfWriter::Font::HelveticaBold)
        .TextArray(72, 660, 10, {QStringLiteral("Ker"), 40.0, QStringLiteral("ning"), -600.0, QStringLiteral("apart")})
        .Text(72, 640, 11, QStringLiteral("\x01nd \x02ow"), TestPdfWriter::Font::TimesLigatures)
        .Text(300, 620, 11, QStringLiteral("right first"))
        .Text(72, 620, 11, QStringLiteral("left second"))
        .Text(72, 600, 11, QStringLiteral("Bold"), TestPdfWriter::Font::Courier)
        .Text(72.2, 600, 11, QStringLiteral("Bold"), TestPdfWriter::Font::Courier)
        .Text(72, 580, 8, QStringLiteral("small & <marked> &amp;"), TestPdfWriter::Font::TimesRoman);
    pdf.AddPage(612, 792, 90).Text(72, 700, 12, QStringLiteral("Turned page"));
    pdf.AddPage().InvisibleText(100, 400, 11, QStringLiteral("Scanned words"));
    pdf.AddPage().Rect(100, 100, 50, 50, true, false);

    std::vector<QStringList> expected;
    std::vector<std::shared_ptr<const IPdfParserPage>> snapshots;
    {
        const auto document = Open(pdf);
        ASSERT_EQ(document->PageCount(), 4);
        for (int index = 0; index < document->PageCount(); ++index) {
            const PdfParserPagePtr page = document->LoadPage(index);
            snapshots.push_back(page->TextSnapshot());
            ASSERT_NE(snapshots.back(), nullptr);
            expected.push_back(TextAnswers(*page));
        }
    }
    // The document and its pages are closed now.
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextAnswers(*snapshots[i]).join(u'\n').toStdString(), expected[i].join(u'\n').toStdString());
        EXPECT_EQ(TextAnswers(*snapshots[i]->TextSnapshot()), expected[i]);
        EXPECT_THROW(snapshots[i]->Images(), PdfParserError);
    }
    EXPECT_GT(expected[0].size(), 100);
}

// The drawings read in the run that reads the text are those a run of the page's own gives: the
// page answers them after its text was read, and so does the copy of its text. Where that run
// cannot vouch for them (the page read without its images, a slip in its contents) the copy
// holds none and the page reads them by itself, as before.
TEST_F(PdfParserPageSnapshotTest, DrawingsReadWithTheTextAreThoseOfTheirOwnRun)
{
    TestPdfWriter pdf;
    pdf.AddPage()
        .Text(72, 740, 12, QStringLiteral("Rules, boxes and a picture"))
        .Line(50, 500, 300, 500)
        .Rect(50, 300, 200, 100, true, true)
        .Rect(60, 100, 10, 2, true, false)
        .Image(300, 600, 40, 40, 2, 2, QByteArray(12, char(0x80)))
        .Rect(300, 600, 40, 40, false, true)
        .Raw("q 72 80 m 72 80 l S Q q 1 0 0 1 0 0 cm 0 0 m h f Q\n")
        .Text(72, 60, 9, QStringLiteral("after"));
    pdf.AddPage(612, 792, 90).Line(72, 700, 72, 400).Text(80, 500, 10, QStringLiteral("turned"));
    pdf.AddPage().Text(72, 700, 12, QStringLiteral("no drawings"));
    // MuPDF refuses this image outright: the text is read without the page's images.
    pdf.AddPage()
        .Text(72, 700, 12, QStringLiteral("before"))
        .Image(72, 300, 200, 200, 100000, 100000, QByteArray(3, char(0x40)))
        .Line(72, 90, 300, 90);
    // Slips MuPDF steps over, one counted as an error and one it only warns of: a run of the
    // page's own would say them again.
    pdf.AddPage().Line(72, 90, 300, 90).Raw("1e26 0 Td\n").Text(72, 700, 12, QStringLiteral("slip"));
    pdf.AddPage().Line(72, 90, 300, 90).Raw("BT <41zz42> ET\n").Text(72, 700, 12, QStringLiteral("warned"));

    // Whether the copy of each page's text holds its drawings.
    const std::vector<bool> captured = {true, true, true, false, false, false};
    std::vector<QStringList> separate;
    {
        const auto fresh = Open(pdf);
        for (int index = 0; index < fresh->PageCount(); ++index)
            separate.push_back(PathAnswers(*fresh->LoadPage(index)));
    }
    EXPECT_EQ(separate[0].size(), 6);
    EXPECT_EQ(separate[2].size(), 0);

    const auto document = Open(pdf);
    ASSERT_EQ(document->PageCount(), int(captured.size()));
    for (int index = 0; index < document->PageCount(); ++index) {
        SCOPED_TRACE(index);
        const PdfParserPagePtr page = document->LoadPage(index);
        const std::shared_ptr<const IPdfParserPage> snapshot = page->TextSnapshot();
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(PathAnswers(*page), separate[index]);
        if (captured[index])
            EXPECT_EQ(PathAnswers(*snapshot), separate[index]);
        else
            EXPECT_THROW(snapshot->Paths(), PdfParserError);
    }
}

// Annotations and form fields are drawn after the page's contents, as a run of the whole page
// draws them. A slip MuPDF steps over in an annotation leaves the drawings to the page's own run.
TEST_F(PdfParserPageSnapshotTest, DrawingsReadWithTheTextTakeInAnnotationsAndFields)
{
    for (const bool slip : {false, true}) {
        SCOPED_TRACE(slip);
        const QByteArray file = PageWithAnnotations(slip ? QByteArray("1e26 0 Td\n") : QByteArray());
        QStringList separate;
        {
            const auto fresh = Open(file);
            ASSERT_EQ(fresh->PageCount(), 1);
            separate = PathAnswers(*fresh->LoadPage(0));
        }
        EXPECT_EQ(separate.size(), 4) << separate.join(u'\n').toStdString();
        const auto document = Open(file);
        const PdfParserPagePtr page = document->LoadPage(0);
        const std::shared_ptr<const IPdfParserPage> snapshot = page->TextSnapshot();
        if (slip)
            EXPECT_THROW(snapshot->Paths(), PdfParserError);
        else
            EXPECT_EQ(PathAnswers(*snapshot), separate);
        EXPECT_EQ(PathAnswers(*page), separate);
    }
}

// A page whose text MuPDF cannot read gives no copy: the same error as reading its text.
TEST_F(PdfParserPageSnapshotTest, UnreadableTextRaisesTheReadError)
{
    TestPdfWriter pdf;
    pdf.AddPage().Raw(QByteArray(300, '[')).Text(72, 700, 12, QStringLiteral("Text"));
    const auto document = Open(pdf);
    const PdfParserPagePtr page = document->LoadPage(0);
    std::string snapshotError;
    try {
        page->TextSnapshot();
    } catch (const PdfParserError& error) {
        snapshotError = error.what();
    }
    EXPECT_FALSE(snapshotError.empty());
    try {
        page->RawText();
        ADD_FAILURE() << "the text was read";
    } catch (const PdfParserError& error) {
        EXPECT_EQ(error.what(), snapshotError);
    }
    // Its drawings are read by themselves, as from a page whose text was never read.
    EXPECT_EQ(PathAnswers(*page), PathAnswers(*Open(pdf)->LoadPage(0)));
}

TEST(PdfParserPageTextTest, LinesOfTheContentAreJoinedWithBreaks)
{
    PdfParserPageText text;
    for (const char32_t code : std::u32string_view(U"ab cd"))
        text.Letters.push_back(PdfParserLetter{code, -1, {}, 0, 0, 0});
    text.LineStarts = {true, false, true, true, false};
    EXPECT_EQ(text.ContentOrderText(), QStringLiteral("ab\n \ncd"));
    EXPECT_EQ(text.RawText(), QStringLiteral("ab cd"));
    EXPECT_EQ(PdfParserPageText{}.ContentOrderText(), QString());
}

} // namespace
} // namespace qzo
