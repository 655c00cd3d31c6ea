#include "pdf/extraction/PdfLexoraTextExtractor.h"
#include "pdf/parser/MuPdfParser.h"
#include "pdf/tables/grid/PdfLexoraHybridTableGridRefiner.h"
#include "pdf/tables/grid/PdfLexoraRulesAcrossGridBuilder.h"
#include "pdf/tables/grid/PdfLexoraTableGridBuilder.h"
#include "pdf/tables/grid/PdfLexoraTableRulingExtractor.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableDetector.h"
#include "support/FakePdfPage.h"
#include "support/TestPdfWriter.h"
#include "tables/TableKit.h"
#include "tables/grid/RulingFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;

// The ruled tables of the first page of a written PDF, found from the page's own paths and the
// positioned lines the text extractor reads from it.
std::string DetectedTables(const TestPdfWriter& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.pdf"));
    if (!pdf.Save(path)) {
        ADD_FAILURE() << "the PDF was not written";
        return {};
    }
    MuPdfParser parser;
    const auto document = parser.Open(path);
    const auto page = document->LoadPage(0);
    const PdfLexoraTextLineList lines = PdfLexoraTextExtractor().TryExtractPositionedLines(*page);
    std::string text;
    for (const PdfLexoraTablePtr& table : PdfLexoraRuledTableDetector().DetectTables(*page, lines))
        text += (text.empty() ? "" : "\n--\n") + Dump(table);
    return text;
}

// One row of cell texts, each drawn 6 points right of its column's left edge.
void TextRow(TestPdfWriter::Page& page, const std::vector<double>& lefts, double baseline, const QStringList& texts)
{
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!texts[i].isEmpty())
            page.Text(lefts[std::size_t(i)] + 6, baseline, 10, texts[i]);
    }
}

const std::vector<double> Columns{72, 222, 322, 422};
const std::vector<QStringList> Body{
    {"North", "120", "135"}, {"South", "98", "101"}, {"East", "143", "150"}, {"West", "87", "92"}};

// Cells of several words: the word gaps inside a cell are much narrower than the gaps between
// columns.
const std::vector<QStringList> People{{"Name", "City", "Country"},
                                      {"Anna Maria Lopez", "San Jose", "Costa Rica"},
                                      {"Jan de Vries", "Den Haag", "The Netherlands"},
                                      {"Lars Erik Berg", "Oslo", "Norway"},
                                      {"Marie Claire Roy", "Quebec City", "Canada"},
                                      {"Ana de la Cruz", "Santa Fe", "Argentina"}};

void PeopleRows(TestPdfWriter::Page& page)
{
    for (std::size_t r = 0; r < People.size(); ++r)
        TextRow(page, Columns, 686 - 16.0 * double(r), People[r]);
}

TEST(PdfLexoraRuledTableDetectorTest, FullyRuledTableOfAGeneratedPdf)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    const std::vector<double> rows{700, 680, 660, 640, 620, 600};
    for (double y : rows)
        page.Line(Columns.front(), y, Columns.back(), y);
    for (double x : Columns)
        page.Line(x, rows.back(), x, rows.front());
    TextRow(page, Columns, 686, {"Region", "Spring", "Autumn"});
    for (std::size_t r = 0; r < Body.size(); ++r)
        TextRow(page, Columns, 666 - 20.0 * double(r), Body[r]);

    EXPECT_EQ(DetectedTables(pdf), "lines 0-4\n"
                                   "H [Region] [Spring] [Autumn]\n"
                                   "B [North] [120] [135]\n"
                                   "B [South] [98] [101]\n"
                                   "B [East] [143] [150]\n"
                                   "B [West] [87] [92]");
}

// A rule across the whole table under every row: each row is a record of its own, however few
// cells it fills and whatever it fills (a label and one figure under the row above).
TEST(PdfLexoraRuledTableDetectorTest, RowsBetweenRulesAcrossTheGridAreNeverJoined)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    const std::vector<double> columns{72, 172, 242, 312, 382, 452};
    const std::vector<double> rows{700, 680, 660, 640, 620, 600, 580};
    for (double y : rows)
        page.Line(columns.front(), y, columns.back(), y);
    for (double x : columns)
        page.Line(x, rows.back(), x, rows.front());
    const std::vector<QStringList> cells{{"Site", "Min", "Max", "Mean", "Total"},
                                         {"Harbour", "63.6", "49,268", "92.0%", "2.7%"},
                                         {"Pumps", "87.8", "52,104", "31.0%", "49.1%"},
                                         {"Castle", "18.3", "80,827", "-6.1%", "21.8%"},
                                         {"Kingsway", "", "", "51.0%", ""},
                                         {"Moorland", "98.8", "59,711", "8.7%", "-3.1%"}};
    for (std::size_t r = 0; r < cells.size(); ++r)
        TextRow(page, columns, 686 - 20.0 * double(r), cells[r]);

    EXPECT_EQ(DetectedTables(pdf), "lines 0-5\n"
                                   "H [Site] [Min] [Max] [Mean] [Total]\n"
                                   "B [Harbour] [63.6] [49,268] [92.0%] [2.7%]\n"
                                   "B [Pumps] [87.8] [52,104] [31.0%] [49.1%]\n"
                                   "B [Castle] [18.3] [80,827] [-6.1%] [21.8%]\n"
                                   "B [Kingsway] [] [] [51.0%] []\n"
                                   "B [Moorland] [98.8] [59,711] [8.7%] [-3.1%]");
}

// Under a header row with a rule drawn across the table below it, rows of labels (no figure in
// them, as in the header) are records: the rule closes the header.
TEST(PdfLexoraRuledTableDetectorTest, ARuleUnderTheFirstRowClosesTheHeader)
{
    const PdfLexoraTextLineList lines = TableLines({{"Depot@64", "Status@334"},
                                                    {"Fenwick@64", "Closed@334"},
                                                    {"Annex contract windows@64"},
                                                    {"Crown weirs@64", "In progress@334"},
                                                    {"Agency drains shelters locks@64", "late@334"}},
                                                   700, 20);
    const PdfLexoraTableList ruled =
        PdfLexoraRuledTableDetector().DetectTables(Lattice({60, 330, 540}, {716, 696, 676, 656, 636, 616}), lines);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(Dump(ruled[0]), "lines 0-4\n"
                              "H [Depot] [Status]\n"
                              "B [Fenwick] [Closed]\n"
                              "B [Annex contract windows] []\n"
                              "B [Crown weirs] [In progress]\n"
                              "B [Agency drains shelters locks] [late]");
}

TEST(PdfLexoraRuledTableDetectorTest, FrameAndHeaderRuleGainTheColumnsAndRowsOfTheText)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    // The frame, the rule under the header and the rule after the label column: the two
    // value columns and the body rows are drawn by their text alone.
    page.Rect(Columns.front(), 600, Columns.back() - Columns.front(), 100, false, true);
    page.Line(Columns.front(), 680, Columns.back(), 680);
    page.Line(Columns[1], 600, Columns[1], 700);
    PeopleRows(page);

    EXPECT_EQ(DetectedTables(pdf), "lines 0-5\n"
                                   "H [Name] [City] [Country]\n"
                                   "B [Anna Maria Lopez] [San Jose] [Costa Rica]\n"
                                   "B [Jan de Vries] [Den Haag] [The Netherlands]\n"
                                   "B [Lars Erik Berg] [Oslo] [Norway]\n"
                                   "B [Marie Claire Roy] [Quebec City] [Canada]\n"
                                   "B [Ana de la Cruz] [Santa Fe] [Argentina]");
}

TEST(PdfLexoraRuledTableDetectorTest, MissingVerticalRuleInTheHeaderMergesTwoCells)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    const std::vector<double> rows{700, 680, 660, 640, 620, 600};
    for (double y : rows)
        page.Line(Columns.front(), y, Columns.back(), y);
    for (double x : Columns) {
        // The rule between the last two columns stops under the header row.
        page.Line(x, rows.back(), x, x == Columns[2] ? rows[1] : rows.front());
    }
    TextRow(page, Columns, 686, {"Office", "Opening hours", ""});
    const std::vector<QStringList> body{{"Oslo", "8 am to 4 pm", "10 am to 2 pm"},
                                        {"Bergen", "9 am to 5 pm", "closed all day"},
                                        {"Trondheim", "8 am to 3 pm", "11 am to 3 pm"},
                                        {"Tromso", "9 am to 4 pm", "closed all day"}};
    for (std::size_t r = 0; r < body.size(); ++r)
        TextRow(page, Columns, 666 - 20.0 * double(r), body[r]);

    EXPECT_EQ(DetectedTables(pdf), "lines 0-4\n"
                                   "H [Office] [Opening hours{c2}] [~]\n"
                                   "B [Oslo] [8 am to 4 pm] [10 am to 2 pm]\n"
                                   "B [Bergen] [9 am to 5 pm] [closed all day]\n"
                                   "B [Trondheim] [8 am to 3 pm] [11 am to 3 pm]\n"
                                   "B [Tromso] [9 am to 4 pm] [closed all day]");
}

// A contact table of four columns of 110 points from x 72 and five rows of 20 points from y 690
// down, the header row first. Every rule is drawn whole except the horizontal rule under row
// `shortRow`, which starts at the second column, and the vertical rule at column boundary
// `shortColumn`, which starts under the header row (-1: none of them).
const std::vector<double> ContactColumns{72, 182, 292, 402, 512};

void ContactTable(TestPdfWriter::Page& page, const std::vector<QStringList>& body, int shortRow, int shortColumn)
{
    const std::vector<double> rows{690, 670, 650, 630, 610, 590};
    for (std::size_t r = 0; r < rows.size(); ++r)
        page.Line(int(r) == shortRow + 1 ? ContactColumns[1] : ContactColumns.front(), rows[r], ContactColumns.back(),
                  rows[r]);
    for (std::size_t c = 0; c < ContactColumns.size(); ++c)
        page.Line(ContactColumns[c], rows.back(), ContactColumns[c], int(c) == shortColumn ? rows[1] : rows.front());
    for (std::size_t r = 0; r < body.size(); ++r)
        TextRow(page, ContactColumns, 656 - 20.0 * double(r), body[r]);
}

// "Contact", set in the middle of its header cell over both contact columns, names both, and the
// text gaps inside the ruled body cells cut none of them.
TEST(PdfLexoraRuledTableDetectorTest, HeaderCellOverTwoRuledColumnsKeepsTheRuledBodyColumns)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    ContactTable(page,
                 {{"North pier", "Anna Berg", "0455 210 330", "12"},
                  {"South pier", "Lars Holm", "0455 210 331", "8"},
                  {"Station", "Eva Lund", "0455 210 332", "15"},
                  {"Market", "Jan Dahl", "0455 210 333", "6"}},
                 -1, 2);
    page.Text(78, 676, 10, "Branch");
    page.Text(270, 676, 10, "Contact");
    page.Text(408, 676, 10, "Staff");

    EXPECT_EQ(DetectedTables(pdf), "lines 0-4\n"
                                   "H [Branch] [Contact{c2}] [~] [Staff]\n"
                                   "B [North pier] [Anna Berg] [0455 210 330] [12]\n"
                                   "B [South pier] [Lars Holm] [0455 210 331] [8]\n"
                                   "B [Station] [Eva Lund] [0455 210 332] [15]\n"
                                   "B [Market] [Jan Dahl] [0455 210 333] [6]");
}

// The rule under the first branch leaves its cell open to the row below: the cell spans both
// rows, and the lower row keeps a covered cell under it.
TEST(PdfLexoraRuledTableDetectorTest, BodyCellOverTwoRowsKeepsItsRowSpan)
{
    TestPdfWriter pdf;
    TestPdfWriter::Page& page = pdf.AddPage();
    ContactTable(page,
                 {{"North pier", "Anna Berg", "0455 210 330", "12"},
                  {"", "Lars Holm", "0455 210 331", "8"},
                  {"Station", "Eva Lund", "0455 210 332", "15"},
                  {"Market", "Jan Dahl", "0455 210 333", "6"}},
                 1, -1);
    TextRow(page, ContactColumns, 676, {"Branch", "Contact", "Phone", "Staff"});

    EXPECT_EQ(DetectedTables(pdf), "lines 0-4\n"
                                   "H [Branch] [Contact] [Phone] [Staff]\n"
                                   "B [North pier{r2}] [Anna Berg] [0455 210 330] [12]\n"
                                   "B [~] [Lars Holm] [0455 210 331] [8]\n"
                                   "B [Station] [Eva Lund] [0455 210 332] [15]\n"
                                   "B [Market] [Jan Dahl] [0455 210 333] [6]");
}

TEST(PdfLexoraRuledTableDetectorTest, PageWithoutRulingsHasNoTable)
{
    FakePdfPage page;
    EXPECT_TRUE(PdfLexoraRuledTableDetector().DetectTables(page, TableLines({{"a@10", "b@100"}}, 700)).empty());
}

TEST(PdfLexoraRuledTableDetectorTest, MissingCollaboratorsAreNamed)
{
    const auto extractor = std::make_shared<PdfLexoraTableRulingExtractor>();
    const auto builder = std::make_shared<PdfLexoraTableGridBuilder>();
    const auto refiner = std::make_shared<PdfLexoraHybridTableGridRefiner>();
    const auto assembler = std::make_shared<PdfLexoraRuledTableAssembler>();
    EXPECT_EQ(ConstructionError([&] { PdfLexoraRuledTableDetector(nullptr, builder, refiner, assembler); }),
              "rulingExtractorInstance");
    EXPECT_EQ(ConstructionError([&] { PdfLexoraRuledTableDetector(extractor, nullptr, refiner, assembler); }),
              "gridBuilderInstance");
    EXPECT_EQ(ConstructionError([&] { PdfLexoraRuledTableDetector(extractor, builder, nullptr, assembler); }),
              "gridRefinerInstance");
    EXPECT_EQ(ConstructionError([&] { PdfLexoraRuledTableDetector(extractor, builder, refiner, nullptr); }),
              "tableAssemblerInstance");
    EXPECT_EQ(ConstructionError([&] { PdfLexoraRuledTableDetector(extractor, builder, refiner, assembler, nullptr); }),
              "rulesAcrossGridBuilderInstance");
    EXPECT_EQ(ConstructionError([&] {
                  PdfLexoraRuledTableDetector(extractor, builder, nullptr, assembler,
                                              std::make_shared<PdfLexoraRulesAcrossGridBuilder>());
              }),
              "gridRefinerInstance");
    EXPECT_EQ(ConstructionError([] { PdfLexoraRuledTableAssembler(nullptr); }), "spanInfererInstance");
}

} // namespace
} // namespace qzo
