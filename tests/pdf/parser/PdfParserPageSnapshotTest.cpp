#include "pdf/parser/MuPdfParser.h"
#include "pdf/parser/PdfParserError.h"
#include "pdf/parser/PdfParserPageSnapshot.h"
#include "support/TestPdfWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::TestPdfWriter;

QString Number(double value)
{
    return QString::number(value, 'g', 17);
}

QString Describe(const PdfParserLetter& letter)
{
    return QStringList{letter.Text,
                       letter.FontName,
                       Number(letter.Box.Left),
                       Number(letter.Box.Bottom),
                       Number(letter.Box.Right),
                       Number(letter.Box.Top),
                       Number(letter.OriginX),
                       Number(letter.OriginY),
                       Number(letter.PointSize)}
        .join(u'|');
}

QStringList Describe(const std::vector<PdfParserLetter>& letters)
{
    QStringList lines;
    for (const PdfParserLetter& letter : letters)
        lines << Describe(letter);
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
        lines << Describe(word.Letters);
    }
    return lines;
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
        EXPECT_THROW(snapshots[i]->Paths(), PdfParserError);
        EXPECT_THROW(snapshots[i]->Images(), PdfParserError);
    }
    EXPECT_GT(expected[0].size(), 100);
}

// A page whose text MuPDF cannot read gives no copy: the same error as reading its text.
TEST_F(PdfParserPageSnapshotTest, UnreadableTextRaisesTheReadError)
{
    TestPdfWriter pdf;
    pdf.AddPage()
        .Text(72, 700, 12, QStringLiteral("Text"))
        .Raw("BI /W 100000 /H 100000 /CS /RGB /BPC 8 ID \x40\x40\x40 EI\n");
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
}

TEST(PdfParserPageTextTest, LinesOfTheContentAreJoinedWithBreaks)
{
    PdfParserPageText text;
    for (const char* letter : {"a", "b", " ", "c", "d"})
        text.Letters.push_back(PdfParserLetter{QString::fromLatin1(letter), {}, {}, 0, 0, 0});
    text.LineStarts = {true, false, true, true, false};
    EXPECT_EQ(text.ContentOrderText(), QStringLiteral("ab\n \ncd"));
    EXPECT_EQ(text.RawText(), QStringLiteral("ab cd"));
    EXPECT_EQ(PdfParserPageText{}.ContentOrderText(), QString());
}

} // namespace
} // namespace qzo
