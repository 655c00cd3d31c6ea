/*
 * A small document is built by hand and the debug report made from it is checked piece by piece,
 * so that a change in one section does not break the checks on the others. The report lists the
 * paths, the document's data and each page's lines, images and tables, with Windows line ends
 * throughout the checked pieces.
 */
#include "pdf/convert/PdfLexoraConversionDebugReportBuilder.h"
#include "pdf/kvd/KvdXmlSerializer.h"

#include <gtest/gtest.h>

#include <limits>

namespace qzo {
namespace {

TEST(PdfLexoraConversionDebugReportBuilderTest, NumberForms)
{
    // At most three decimals are kept, rounded and without padding zeros: 3.14159 gives "3.142"
    // and 7 gives "7". Values that are not finite have no digits to print and become "n/a".
    const std::vector<std::pair<double, QString>> cases = {
        {12.5, "12.5"}, {3.14159, "3.142"}, {7, "7"},
        {std::numeric_limits<double>::infinity(), "n/a"}, {std::numeric_limits<double>::quiet_NaN(), "n/a"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(PdfLexoraConversionDebugReportBuilder::FormatNumber(value), expected);
}

TEST(PdfLexoraConversionDebugReportBuilderTest, PlainLinePlaceholderAndTable)
{
    PdfLexoraDocument document;
    document.Title = "Guide";
    document.Language = "en";
    PdfLexoraPageContent page;
    page.PageNumber = 1;
    page.Width = 612;
    page.Height = 792;
    // Built from text alone, so the report shows zeros for its position and also words=0, although
    // the text has three words.
    page.Lines = {PdfLexoraTextLine::FromText("plain words here")};
    PdfLexoraImage placeholder;
    placeholder.Number = 4;
    page.Images = {placeholder};
    const auto cell = [](const QString& text) { return PdfLexoraTableCell(text, 1, 1, false); };
    // Rows of unequal length on purpose: two cells and three cells must be reported as columns=3,
    // the width of the longest row.
    page.Tables = {PdfLexoraTable::Create({PdfLexoraTableRow({cell("a"), cell("b")}, true),
                                           PdfLexoraTableRow({cell("c"), cell("d"), cell("e")}, false)},
                                          0, 0)};
    document.Pages = {page};

    const PdfLexoraConversionDebugReportBuilder builder(std::make_shared<KvdXmlSerializer>());
    const QString report = builder.Build("/in/guide.pdf", "/out/x.html", document, KvdDocument("Guide", "en", {}));
    // The KVD path is derived from the HTML path by changing the extension, x.html to x.kvd.
    EXPECT_TRUE(report.contains("Output KVD: /out/x.kvd\r\nTitle: Guide\r\nLanguage: en\r\nPages: 1\r\n\r\n"));
    EXPECT_TRUE(report.contains("  Size: width=612 height=792\r\n  Lines: 1\r\n  Images: 1\r\n  Tables: 1\r\n"));
    // Running on into the "Images" heading shows that nothing else is printed after the single
    // line.
    EXPECT_TRUE(report.contains(
        "    [0] x=0..0 y=0..0 h=0 words=0 size=0 bold=false text=\"plain words here\"\r\n  Images\r\n"));
    EXPECT_TRUE(report.contains("    [0] number=4 mime= bytes=0 x=0..0 y=0..0 positioned=false\r\n"));
    EXPECT_TRUE(report.contains("    Table 1: lines 0-0, rows=2, columns=3\r\n      row[0] header=true cells=2\r\n"
                                "        cell[0] colspan=1 rowspan=1 covered=false text=\"a\"\r\n"));
    EXPECT_TRUE(report.contains("  Layout order\r\n    [0] kind="));
    EXPECT_TRUE(report.endsWith("</kvd>\r\n") || report.endsWith("\r\n"));
}

TEST(PdfLexoraConversionDebugReportBuilderTest, MissingSerializerIsNamed)
{
    try {
        PdfLexoraConversionDebugReportBuilder builder(nullptr);
        FAIL();
    } catch (const std::invalid_argument& error) {
        // The message is the bare argument name, which tells the caller what was null.
        EXPECT_STREQ(error.what(), "kvdXmlSerializerInstance");
    }
}

} // namespace
} // namespace qzo
