/*
 * Draws small PDF pages whose tables are known exactly and pairs each file with the grids a
 * converter should find in it. Drawing functions place texts and lines on a page from shared
 * measures, and most take their texts from the same grid that serves as the truth, so the two
 * can't drift apart. Some pages hold no table at all and have an empty truth, to catch layouts
 * wrongly read as one. The generator saves these pages first and then adds the report pages, which
 * bring their own drawing and truth.
 */
#include "support/TableCorpus.h"

#include "support/ReportTablePages.h"
#include "support/TestPdfWriter.h"

#include <functional>

namespace qzo::bench {
namespace {

using qzo::test::TestPdfWriter;
using Font = TestPdfWriter::Font;

constexpr double Left = 72;
// The upper edge of a table. PDF coordinates grow upwards, so row r ends at Top - (r + 1) *
// RowHeight.
constexpr double Top = 690;
constexpr double RowHeight = 20;
// Estimates the width of a text from its length alone, which fits figures but is only rough for
// words.
constexpr double DigitWidth = 11 * 0.556; // Helvetica digits and commas at 11 pt are near this

// Shared by four layouts, so differences in their results come from the drawing and not from the
// texts. The layouts write its five columns as a literal 5, which must follow if a column is
// added.
const TableGrid Sales{{"Region", "Spring", "Summer", "Autumn", "Total"},
                      {"Northfield", "1,204", "1,388", "1,190", "3,782"},
                      {"Eastmoor", "987", "1,045", "1,002", "3,034"},
                      {"Southbay", "1,560", "1,702", "1,498", "4,760"},
                      {"Westholm", "842", "903", "871", "2,616"},
                      {"Lakeside", "1,120", "1,230", "1,105", "3,455"},
                      {"Highcross", "760", "812", "790", "2,362"}};

// Text above and below the table that belongs to neither. The seven rows of Sales end at y = 550,
// which leaves the lower line at 500 clear; a much longer grid would run into it.
void Prose(TestPdfWriter::Page& page)
{
    page.Text(Left, 720, 11, QStringLiteral("Quarterly figures follow for every branch office of the cooperative."));
    page.Text(Left, 500, 11, QStringLiteral("Totals include returns processed before the closing date of the quarter."));
}

// The grid's texts from row `firstRow` on at columns of the given width, one row every RowHeight
// below Top, the first row bold; figures set flush right in their column when `rightAligned`.
// Covered positions ("<", "^") hold no text.
void Cells(TestPdfWriter::Page& page, const TableGrid& grid, double width, bool rightAligned = false,
           qsizetype firstRow = 0)
{
    for (qsizetype r = firstRow; r < grid.size(); ++r) {
        for (qsizetype c = 0; c < grid[r].size(); ++c) {
            const QString& text = grid[r][c];
            if (text == QStringLiteral("<") || text == QStringLiteral("^"))
                continue;
            // The first column holds row names and stays flush left even when the figures are set
            // to the right.
            const bool figure = rightAligned && c > 0;
            // Figures end 6 pt before the right edge of their column. "1,204" in column 1 at width
            // 90 starts at 72 + 180 - 6 - 5 * 6.116 = 215.42 and so ends near 246, with the edge
            // at 252.
            const double x = figure ? Left + (c + 1) * width - 6 - text.size() * DigitWidth : Left + 6 + c * width;
            // The baseline is 6 pt above the lower edge of the row, 676 for row 0. Bold depends on
            // the row's index in the grid, so a call starting at a later row sets nothing bold.
            page.Text(x, Top - (r + 1) * RowHeight + 6, 11, text, r == 0 ? Font::HelveticaBold : Font::Helvetica);
        }
    }
}

// Takes one line more than there are rows and columns, to close the grid: the seven by five Sales
// table gets 8 horizontal and 6 vertical lines.
void RuleAll(TestPdfWriter::Page& page, int rows, int columns, double width)
{
    for (int r = 0; r <= rows; ++r)
        page.Line(Left, Top - r * RowHeight, Left + columns * width, Top - r * RowHeight);
    for (int c = 0; c <= columns; ++c)
        page.Line(Left + c * width, Top, Left + c * width, Top - rows * RowHeight);
}

// The name becomes part of the file name, so two cases with the same name would write to the same
// path.
TableCase Save(const QDir& folder, const QString& name, TestPdfWriter& pdf, QList<TableGrid> truth)
{
    TableCase tableCase{name, folder.filePath(QStringLiteral("table-%1.pdf").arg(name)), std::move(truth)};
    pdf.Save(tableCase.Path);
    return tableCase;
}

// For cases of a single page. The truth is not derived from the drawing, so the caller must pass
// the grids that draw really sets, or an empty list for a page without tables.
TableCase Make(const QDir& folder, const QString& name, const QList<TableGrid>& truth,
               const std::function<void(TestPdfWriter::Page&)>& draw)
{
    TestPdfWriter pdf;
    draw(pdf.AddPage());
    return Save(folder, name, pdf, truth);
}

void Ruled(TestPdfWriter::Page& page)
{
    Prose(page);
    // The width of 90 has to be the same here and in the ruling below, or the texts leave their
    // cells.
    Cells(page, Sales, 90);
    RuleAll(page, int(Sales.size()), 5, 90);
}

// Only the outline is drawn, so rows and columns have to be told from the positions of the texts.
void FrameOnly(TestPdfWriter::Page& page)
{
    Prose(page);
    Cells(page, Sales, 90);
    // The rectangle is given from its lower edge: y = 690 - 140 = 550 with a height of 140.
    page.Rect(Left, Top - Sales.size() * RowHeight, 5 * 90, Sales.size() * RowHeight, false, true);
}

// Rows are told apart by grey bars behind every second row, starting with the header; no line is
// drawn.
void FilledBars(TestPdfWriter::Page& page)
{
    Prose(page);
    // The bars come before the texts, since later content covers earlier content on a PDF page.
    page.Raw("0.85 g\n");
    for (qsizetype r = 0; r < Sales.size(); r += 2)
        page.Rect(Left, Top - (r + 1) * RowHeight, 5 * 90, RowHeight, true, false);
    // PDF text is painted in the fill colour too, so grey is set back to black before the texts
    // follow.
    page.Raw("0 g\n");
    Cells(page, Sales, 90);
}

// Has no lines or bars; alignment and spacing alone show the columns.
void UnruledFigures(TestPdfWriter::Page& page)
{
    Prose(page);
    Cells(page, Sales, 90, true);
}

// "<" continues the cell to its left and "^" the cell above. "Visitors" thus covers columns 1 and
// 2, while "Museum" and "Staff" take both header rows.
const TableGrid Museums{{"Museum", "Visitors", "<", "Staff"},
                        {"^", "Spring", "Autumn", "^"},
                        {"Northcape", "4,210", "3,115", "12"},
                        {"Rockpoint", "2,640", "1,980", "8"},
                        {"Gullhaven", "5,305", "4,470", "15"},
                        {"Seaholm", "3,120", "2,705", "10"}};

void MergedHeaders(TestPdfWriter::Page& page)
{
    const double width = 110;
    page.Text(Left, 720, 11, QStringLiteral("Seasonal visitors counted at each lighthouse museum."));
    // The two header rows are set by hand, because Cells would start "Visitors" at the left of
    // column 1 and make only row 0 bold. At x = 262 it stands near the middle of its merged cell,
    // which runs from 182 to 402.
    page.Text(Left + 6, Top - RowHeight + 6, 11, QStringLiteral("Museum"), Font::HelveticaBold);
    page.Text(Left + width + 80, Top - RowHeight + 6, 11, QStringLiteral("Visitors"), Font::HelveticaBold);
    page.Text(Left + 3 * width + 6, Top - RowHeight + 6, 11, QStringLiteral("Staff"), Font::HelveticaBold);
    page.Text(Left + width + 6, Top - 2 * RowHeight + 6, 11, QStringLiteral("Spring"), Font::HelveticaBold);
    page.Text(Left + 2 * width + 6, Top - 2 * RowHeight + 6, 11, QStringLiteral("Autumn"), Font::HelveticaBold);
    // Starts at row 2, as the header rows are already on the page; starting earlier would set them
    // twice.
    Cells(page, Museums, width, false, 2);
    const int rows = int(Museums.size());
    const double bottom = Top - rows * RowHeight;
    for (int r = 0; r <= rows; ++r)
        if (r != 1)
            page.Line(Left, Top - r * RowHeight, Left + 4 * width, Top - r * RowHeight);
    page.Line(Left + width, Top - RowHeight, Left + 3 * width, Top - RowHeight); // under the merged cell only
    for (int c : {0, 1, 3, 4})
        page.Line(Left + c * width, Top, Left + c * width, bottom);
    page.Line(Left + 2 * width, Top - RowHeight, Left + 2 * width, bottom); // not through the merged cell
}

const TableGrid Contacts{{"Branch", "Contact", "<", "Staff"},
                         {"North pier", "Anna Berg", "0455 210 330", "12"},
                         {"^", "Lars Holm", "0455 210 331", "8"},
                         {"Station", "Eva Lund", "0455 210 332", "15"},
                         {"Market", "Jan Dahl", "0455 210 333", "6"},
                         {"Airport", "Ole Vik", "0455 210 334", "9"},
                         {"^", "Kari Moe", "0455 210 335", "4"}};

// Every line drawn but two: the rule between the contact columns starts under the header row,
// whose "Contact" stands over both, and the rules under the first and the fifth branch stop at
// the branch column, whose names stand for two rows each.
void RuledSpans(TestPdfWriter::Page& page)
{
    const double width = 110;
    page.Text(Left, 720, 11, QStringLiteral("Branch contacts for the harbour district."));
    page.Text(Left + 6, Top - RowHeight + 6, 11, QStringLiteral("Branch"), Font::HelveticaBold);
    // Starts 22 pt left of the line between columns 1 and 2, so that the word stands about centred
    // over both.
    page.Text(Left + 2 * width - 22, Top - RowHeight + 6, 11, QStringLiteral("Contact"), Font::HelveticaBold);
    page.Text(Left + 3 * width + 6, Top - RowHeight + 6, 11, QStringLiteral("Staff"), Font::HelveticaBold);
    // The header is set above by hand, so the grid is taken from row 1 on.
    Cells(page, Contacts, width, false, 1);
    const int rows = int(Contacts.size());
    const double bottom = Top - rows * RowHeight;
    for (int r = 0; r <= rows; ++r)
        page.Line(r == 2 || r == 6 ? Left + width : Left, Top - r * RowHeight, Left + 4 * width, Top - r * RowHeight);
    for (int c = 0; c <= 4; ++c)
        page.Line(Left + c * width, c == 2 ? Top - RowHeight : Top, Left + c * width, bottom);
}

// Pairs of a label and its value, with no header row; the labels in the first column take that
// role.
const TableGrid KeyValues{{"Name", "Harbour pilot service"},   {"Office", "North pier, building 4"},
                          {"Opening hours", "06:00 to 22:00"}, {"Telephone", "0455 210 330"},
                          {"Radio channel", "VHF 12"},         {"Booking", "24 hours before arrival"}};

// Doesn't use Cells, because here the first column is bold and not the first row. The fixed offset
// of 150 pt is the only sign of a second column.
void KeyValueList(TestPdfWriter::Page& page)
{
    page.Text(Left, 720, 11, QStringLiteral("Contact details for vessels calling at the harbour."));
    for (qsizetype r = 0; r < KeyValues.size(); ++r) {
        const double y = Top - (r + 1) * RowHeight + 6;
        page.Text(Left, y, 11, KeyValues[r][0], Font::HelveticaBold);
        page.Text(Left + 150, y, 11, KeyValues[r][1]);
    }
}

// Both columns share their baselines, so each pair of lines looks like a table row of two cells,
// yet the truth for this page is empty.
void TwoColumnProse(TestPdfWriter::Page& page)
{
    const QStringList left{"Morning ferries leave the north pier at", "seven and return before noon when the",
                           "weather allows safe passage across the", "sound toward the outer islands today.",
                           "Tickets are sold on board and at the", "kiosk beside the waiting room doors."};
    const QStringList right{"Evening crossings depend on tides that", "the harbour office posts each week so",
                            "travellers can plan trips with enough", "time for connections on the mainland.",
                            "Bicycles travel free of charge while", "cars must be booked a day in advance."};
    // Indexes both lists by the length of the left one, so they must have the same number of
    // lines.
    for (qsizetype i = 0; i < left.size(); ++i) {
        page.Text(Left, 720 - i * 14, 10, left[i]);
        page.Text(320, 720 - i * 14, 10, right[i]);
    }
}

// The marks at x = 72 and the items at 90 form two aligned columns, which must not be taken for a
// table.
void Bullets(TestPdfWriter::Page& page)
{
    const QStringList items{"Check the tide tables twice", "Confirm the berth with the harbour office",
                            "Brief the crew on the mooring plan", "Record the arrival time",
                            "Report any damage to the quay", "Sign the pilot's log before leaving"};
    page.Text(Left, 720, 11, QStringLiteral("Before every arrival the pilot on duty must:"));
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The mark is written straight into the content stream. The doubled backslash passes the
        // octal escape on to the PDF reader instead of having C++ resolve it.
        page.Raw(QByteArray("BT /F1 11 Tf 72 ") + QByteArray::number(700 - i * 14) + " Td (\\225) Tj ET\n");
        page.Text(90, 700 - i * 14, 11, items[i]);
    }
}

// Plain running text with a few figures in it, which alone should not suggest a table. The empty
// entry draws no words but still takes its 14 pt, so the paragraphs stand 28 pt apart.
void Paragraphs(TestPdfWriter::Page& page)
{
    const QStringList lines{"Harbour pilots guide large vessels through narrow channels every day,",
                            "reading tides and weather before each approach to the quay walls.",
                            "Their knowledge passes from senior pilots to apprentices over years",
                            "of shared watches, logbooks and patient conversation on the bridge.",
                            "",
                            "In winter the work is harder: storms close the outer channel for",
                            "days, and ships wait at anchor until the swell drops below two metres.",
                            "The pilots then board from the launch in 12 minutes or less, in",
                            "darkness, with 3 crew and 1 radio, as the rules of 1998 still require."};
    for (qsizetype i = 0; i < lines.size(); ++i)
        page.Text(Left, 720 - i * 14, 11, lines[i]);
}

} // namespace

QList<TableCase> GenerateTableCases(const QDir& folder)
{
    // Each entry names its truth next to its drawing function, and the two must stay matched. An
    // empty list says that the page has no table.
    QList<TableCase> cases{Make(folder, QStringLiteral("ruled"), {Sales}, Ruled),
            Make(folder, QStringLiteral("frame-only"), {Sales}, FrameOnly),
            Make(folder, QStringLiteral("merged-headers"), {Museums}, MergedHeaders),
            Make(folder, QStringLiteral("ruled-spans"), {Contacts}, RuledSpans),
            Make(folder, QStringLiteral("filled-bars"), {Sales}, FilledBars),
            Make(folder, QStringLiteral("unruled-figures"), {Sales}, UnruledFigures),
            Make(folder, QStringLiteral("key-value"), {KeyValues}, KeyValueList),
            Make(folder, QStringLiteral("two-column-prose"), {}, TwoColumnProse),
            Make(folder, QStringLiteral("bullets"), {}, Bullets),
            Make(folder, QStringLiteral("paragraphs"), {}, Paragraphs)};
    for (const qzo::test::ReportTablePage& page : qzo::test::ReportTablePages()) {
        // Report pages draw on the whole document and not on one given page, so they go around
        // Make.
        TestPdfWriter pdf;
        page.Draw(pdf);
        TableCase tableCase = Save(folder, QStringLiteral("report-") + page.Name, pdf, page.Tables);
        // The "report-" prefix is kept for the file name only, where it separates these files from
        // those above; the case itself goes by the page's own name.
        tableCase.Name = page.Name;
        tableCase.Headings = page.Headings;
        tableCase.Outside = page.Outside;
        cases << tableCase;
    }
    return cases;
}

} // namespace qzo::bench
