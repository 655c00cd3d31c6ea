#include "blocks/BlockFixtures.h"
#include "pdf/blocks/PdfLexoraTextBlockKvdMapper.h"
#include "pdf/extraction/PdfLexoraDocumentExtractor.h"
#include "pdf/layout/PdfLexoraPageLayoutPlanner.h"
#include "support/TestPdfWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::TestPdfWriter;
using Font = TestPdfWriter::Font;

constexpr double Body = 11.0;
constexpr double Leading = 14.0;

// A list item whose marker is drawn on its own with the item text at a tab stop; a bullet is
// the WinAnsi glyph 0x95.
void Item(TestPdfWriter::Page& page, double y, const QByteArray& marker, const QString& text)
{
    page.Raw("BT /F1 11 Tf 72 " + QByteArray::number(y) + " Td (" + marker + ") Tj ET\n");
    page.Text(90, y, Body, text);
}

// Blocks of every text element of every page, in reading order: the document extraction, the
// layout planning and the text block mapping.
QStringList ConvertToBlocks(const QString& path)
{
    const PdfLexoraDocument document = PdfLexoraDocumentExtractor().Extract(path, QStringLiteral("en"));
    const PdfLexoraPageLayoutPlanner planner;
    const PdfLexoraTextBlockKvdMapper mapper;
    KvdBlockList blocks;
    for (const PdfLexoraPageContent& page : document.Pages) {
        for (const PdfLexoraPageLayoutElementPtr& element : planner.Plan(page)) {
            if (element->Kind() == PdfLexoraPageLayoutElementKind::Text)
                mapper.AddBlocks(blocks, element->Lines());
        }
    }
    return test::DescribeBlocks(blocks);
}

// The blocks of a written PDF, joined by "|".
std::string ConvertedBlocks(const TestPdfWriter& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("document.pdf");
    if (!pdf.Save(path)) {
        ADD_FAILURE() << "the PDF was not written";
        return {};
    }
    return ConvertToBlocks(path).join(u'|').toStdString();
}

TEST(TextBlocksFromPdfTest, GeneratedDocumentBecomesHeadingsParagraphsAndLists)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& first = pdf.AddPage();
    first.Text(72, 720, 24, "Reading Made Easy", Font::HelveticaBold);
    first.Text(72, 684, 18, "Getting Started", Font::HelveticaBold);
    double y = 656;
    for (const char* line : {"This guide explains how the reader turns documents into pages that are",
                             "calmer to read. It keeps the order of the text and the meaning of each",
                             "part, so headings, lists and links stay useful for everyone."}) {
        first.Text(72, y, Body, line);
        y -= Leading;
    }
    first.Text(72, 590, 12, "Installing the tools", Font::HelveticaBold);
    Item(first, 566, "\\225", "Download the installer");
    Item(first, 552, "\\225", "Run it and follow the steps");
    Item(first, 538, "\\225", "Restart the computer");
    Item(first, 516, "1.", "Open the settings");
    Item(first, 502, "2.", "Choose a reading font");
    Item(first, 488, "3.", "Save your choice");
    first.Text(72, 462, Body, "The full manual is available online at https://docs.example.org/reader/");
    first.Text(72, 448, Body, "manual/getting-started/index.html for anyone who wants more detail.");
    first.Text(90, 434, Body, "When you open a long document, the reader follows the text from one");
    first.Text(72, 420, Body, "page to the next and keeps every paragraph in the order in which it");
    first.Text(300, 40, 9, "1");
    TestPdfWriter::Page& second = pdf.AddPage();
    second.Text(72, 720, Body, "appears in the original file, even when it is split across pages.");
    second.Text(300, 40, 9, "2");

    QTemporaryDir dir;
    const QString path = dir.filePath("guide.pdf");
    ASSERT_TRUE(pdf.Save(path));

    EXPECT_EQ(ConvertToBlocks(path),
              QStringList({
                  "H2 Reading Made Easy",
                  "H2 Getting Started",
                  "P This guide explains how the reader turns documents into pages that are calmer to read. It keeps "
                  "the order of the text and the meaning of each part, so headings, lists and links stay useful for "
                  "everyone.",
                  "H3 Installing the tools",
                  "UL[Download the installer|Run it and follow the steps|Restart the computer]",
                  "OL[Open the settings|Choose a reading font|Save your choice]",
                  "P The full manual is available online at "
                  "https://docs.example.org/reader/manual/getting-started/index.html for anyone who wants more detail.",
                  "P When you open a long document, the reader follows the text from one page to the next and keeps "
                  "every paragraph in the order in which it",
                  "P appears in the original file, even when it is split across pages.",
              }));
}

// Browsers break a long address after one of its own hyphens and add none: the hyphen stays
// where the break falls in the path, while a break inside the host name still drops it.
TEST(TextBlocksFromPdfTest, AddressBrokenAfterItsOwnHyphenKeepsIt)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    page.Text(72, 700, Body, "Read the policy at https://www.example.org/energy-");
    page.Text(72, 686, Body, "policy-final-report for every reader");
    page.Text(72, 600, Body, "Mail the office at https://my-long-");
    page.Text(72, 586, Body, "host.example.org/path for help");

    EXPECT_EQ(ConvertedBlocks(pdf),
              "P Read the policy at https://www.example.org/energy-policy-final-report for every reader"
              "|P Mail the office at https://my-longhost.example.org/path for help");
}

// A narrow column of ragged prose has short lines of few words, like a list drawn without
// markers; its lines carry on each other's sentences in lower case, so it stays a paragraph.
TEST(TextBlocksFromPdfTest, NarrowColumnOfProseIsNoList)
{
    const QStringList lines = {
        "Simple field reflects bridge", "letters fills keeps define", "traffic office summer",
        "simple reflects energy. Brings", "fills letters careful window", "travel flower station",
        "teacher field reading. Keeps", "simple weather measure", "traffic window across figure",
    };
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    for (int row = 0; row < lines.size(); ++row)
        page.Text(72, 700 - 15.0 * row, 12, lines.at(row));

    EXPECT_EQ(ConvertedBlocks(pdf), ("P " + lines.join(u' ')).toStdString());
}

// A heading of large type that wraps inside a narrow column, left-aligned or centred, stays one
// heading; the body text set close below it stays a paragraph.
TEST(TextBlocksFromPdfTest, HeadingWrappedOverTwoLinesStaysOneHeading)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    page.Text(72, 700, 16.5, "Section 1: Quiet careful", Font::HelveticaBold);
    page.Text(72, 680.2, 16.5, "energy", Font::HelveticaBold);
    page.Text(72, 660, Body, "Window river fixes report figure public");
    page.Text(72, 645, Body, "reading figure flower finds figure today.");
    page.Text(72, 610, Body, "Station of offers window office traffic");
    page.Text(72, 595, Body, "village with useful bright profile now.");
    page.Text(100, 560, 16.5, "Notes on the harbour", Font::HelveticaBold);
    page.Text(126, 540.2, 16.5, "and its offices", Font::HelveticaBold);
    page.Text(72, 520, Body, "Careful report energy flower flower bridge");
    page.Text(72, 505, Body, "river traffic and offers letters evening.");

    EXPECT_EQ(ConvertedBlocks(pdf),
              "H3 Section 1: Quiet careful energy"
              "|P Window river fixes report figure public reading figure flower finds figure today."
              "|P Station of offers window office traffic village with useful bright profile now."
              "|H3 Notes on the harbour and its offices"
              "|P Careful report energy flower flower bridge river traffic and offers letters evening.");
}

} // namespace
} // namespace qzo
