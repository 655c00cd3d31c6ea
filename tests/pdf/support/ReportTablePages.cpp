/*
 * Builds PDF pages that look like reports, each paired with what should be read back from it:
 * tables as grids of cell texts, headings, and texts outside the tables. A page function returns
 * these with a lambda that draws the page into a TestPdfWriter when called, so building the lists
 * draws nothing yet. The lambdas lay the page out through a ReportWriter, whose cursor moves down
 * with each heading, paragraph or table, so the order of calls is the order on the page. Cells
 * broken over several lines are drawn with "\n" and expected with a space in its place.
 */
#include "support/ReportTablePages.h"

#include "support/StandardFontMetrics.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace qzo::test {
namespace {

using Font = TestPdfWriter::Font;
using Page = TestPdfWriter::Page;

// Distances are in points and y grows upwards, as in PDF. Text starts at 72, and a justified line
// ends at 72 + 468 = 540.
constexpr double Margin = 72;
constexpr double TextWidth = 468;
constexpr double BodySize = 10;
// The step between a paragraph's baselines, whatever its text size: ThreeColumnPage sets 9-point
// text and still steps by 13.
constexpr double Leading = 13;
// Table takes its row heights and baselines from these three, and WrappedToCell breaks texts by
// the size and the padding. Breaks written by hand into the grids do not follow a change here.
constexpr double CellSize = 9.5;
constexpr double CellLeading = 11.5;
constexpr double CellPadding = 4;

// Stands in a grid for a cell that the one to its left spans: "2024", "<" is one cell over two
// columns. It is compared as a whole text, so no real cell can read just "<".
const QString Covered = QStringLiteral("<");
// Table leaves such a cell blank and does nothing more: a rule between its row and the row above
// is still drawn.
const QString Above = QStringLiteral("^");

// True for digits with at most one sign, currency mark or bracket before them and one percent sign
// or bracket after: "1,204", "25.0" and "(12)" pass, while "$000's", "%" and "Q1" do not and so
// stay flush left.
bool IsFigure(const QString& text)
{
    // Static so that the pattern is compiled once, not for each line of each cell.
    static const QRegularExpression figure(QStringLiteral("^[-+$€£(]?[0-9][0-9.,]*[%)]?$"));
    return figure.match(text.trimmed()).hasMatch();
}

// Lays out one page top to bottom from a cursor, within a column of the page.
class ReportWriter
{
public:
    // Keeps a reference, so the page must outlive the writer. Several writers may draw on one
    // page, each with its own cursor, which is how columns are made. Nothing here starts a new
    // page when the cursor gets low.
    explicit ReportWriter(Page& page, double left = Margin, double width = TextWidth, double top = 730)
        : m_page(page), m_left(left), m_width(width), m_y(top)
    {
    }

    // Y and MoveTo hand the position from one writer to another, such as from a finished column
    // back to the writer of the whole page.
    double Y() const { return m_y; }
    void MoveTo(double y) { m_y = y; }
    void Skip(double points) { m_y -= points; }

    void Heading(const QString& text, double size = 15)
    {
        // The cursor marks the top of what comes next, so it drops by the text size to reach the
        // baseline. With size 15 from 730, the baseline is 715 and the next item starts at 701.5.
        m_y -= size;
        m_page.Text(m_left, m_y, size, text, Font::HelveticaBold);
        m_y -= size * 0.9;
    }

    // A paragraph set justified (its last line flush left), its words placed one by one.
    void Paragraph(const QStringList& lines, double size = BodySize, double indent = 0)
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Dropping before drawing puts the first baseline 13 points under the starting cursor;
            // BulletedProse relies on this to set its bullets level with the text.
            m_y -= Leading;
            Justified(m_left + indent, m_y, m_width - indent, lines[i], size, i + 1 < lines.size());
        }
        // Space of 7.8 points after the last baseline: a paragraph of three lines takes 3 x 13 +
        // 7.8 = 46.8 points.
        m_y -= Leading * 0.6;
    }

    // Draws the text in one piece, spaces included, where Paragraph places word by word. It leaves
    // no gap after itself, so two notes in a row stand 8.5 x 1.3 = 11.05 points apart.
    void Line(const QString& text, double size = BodySize, Font font = Font::Helvetica, double indent = 0)
    {
        m_y -= size * 1.3;
        m_page.Text(m_left + indent, m_y, size, text, font);
    }

    // With the 4 points that Table takes first, a table starts 8 points under its caption's
    // baseline.
    void Caption(const QString& text) { Line(text, 10, Font::HelveticaBold); m_y -= 4; }
    void Note(const QString& text) { Line(text, 8.5); }

    // All: every cell ruled; Across: rules across the table only; Frame: a box, the column rules and a
    // rule under the header, no rules between body rows; Bands: shaded body rows; None: no rules.
    enum class Rules { All, Across, Frame, Bands, None };

    // A table of the grid's texts over columns of the given widths; a text with "\n" is a cell of
    // several lines; the first `headerRows` rows are bold; figures stand flush right.
    void Table(const ReportTableGrid& grid, const QList<double>& widths, Rules rules, int headerRows = 1)
    {
        m_y -= 4;
        // Kept because m_y has moved past all rows by the time the frame and the column rules are
        // drawn.
        const double top = m_y;
        // Column borders from left to right, one more than there are columns: widths 100, 80, 80,
        // 80, 80 from 72 give 72, 172, 252, 332, 412, 492. No row may have more cells than there
        // are widths, since a cell reads the border at its right end.
        QList<double> edges{m_left};
        for (double w : widths)
            edges << edges.last() + w;
        // The top of each row and, after the loop, the bottom of the table, so rowTops[r + 1] is
        // the line under row r.
        QList<double> rowTops;
        for (qsizetype r = 0; r < grid.size(); ++r) {
            // The cell with the most lines sets the height of its row: one line gives 11.5 + 8 =
            // 19.5 points, three lines give 34.5 + 8 = 42.5.
            int lines = 1;
            for (const QString& text : grid[r])
                lines = std::max(lines, int(text.count(u'\n')) + 1);
            const double height = lines * CellLeading + 2 * CellPadding;
            rowTops << m_y;
            // Shades the first body row, the third and so on. The band goes down before the row's
            // texts, because what a PDF page draws later covers what came earlier.
            if (rules == Rules::Bands && r >= headerRows && (r - headerRows) % 2 == 0) {
                m_page.Raw("0.88 g\n");
                m_page.Rect(edges.first(), m_y - height, edges.last() - edges.first(), height, true, false);
                // The fill colour also paints text, so without this the row's cells would be drawn
                // in the grey of their band.
                m_page.Raw("0 g\n");
            }
            for (qsizetype c = 0; c < grid[r].size(); ++c) {
                const QString& text = grid[r][c];
                // Skipping a cell does not shift the ones after it, as x is taken from the column
                // number.
                if (text == Covered || text == Above || text.isEmpty())
                    continue;
                // Becomes the column after the cell's last one. In the first row of Budget, "2024"
                // at c = 1 is followed by one "<", so end is 3 and the cell reaches from edges[1]
                // = 202 to edges[3] = 342.
                qsizetype end = c + 1;
                while (end < grid[r].size() && grid[r][end] == Covered)
                    ++end;
                const bool bold = r < headerRows;
                const QStringList parts = text.split(u'\n');
                for (qsizetype l = 0; l < parts.size(); ++l) {
                    const double baseline = m_y - CellPadding - CellSize - l * CellLeading + 1;
                    // Measured in the face that is drawn; bold letters have other widths, and a
                    // centred or flush right text would miss its place.
                    const double w = HelveticaWidth(parts[l], CellSize, bold);
                    // Flush left unless a case below applies. Figures are tested line by line, in
                    // header rows too, but in the first column they stay left as row labels.
                    double x = edges[c] + CellPadding;
                    // Tested before the figure case because a spanning "2024" is a figure as well.
                    // It is centred on (202 + 342) / 2 = 272 in Budget.
                    if (end - c > 1)
                        x = (edges[c] + edges[end]) / 2 - w / 2; // a header over several columns is centred
                    else if (IsFigure(parts[l]) && c > 0)
                        x = edges[end] - CellPadding - w;
                    m_page.Text(x, baseline, CellSize, parts[l], bold ? Font::HelveticaBold : Font::Helvetica);
                }
            }
            m_y -= height;
        }
        rowTops << m_y;
        const double bottom = m_y;
        // Drawn after the rows, since only now are the bottom and all row borders known.
        switch (rules) {
        // One line more than there are rows and one more than there are columns. The upright ones
        // run the full height, also through cells that span columns.
        case Rules::All:
            for (double y : rowTops)
                m_page.Line(edges.first(), y, edges.last(), y);
            for (double x : edges)
                m_page.Line(x, top, x, bottom);
            break;
        case Rules::Across:
            // Thick rules above and below, a thin one under the header, and under every header
            // cell that spans columns a short rule over those columns.
            m_page.Raw("1.2 w\n");
            m_page.Line(edges.first(), top, edges.last(), top);
            m_page.Line(edges.first(), bottom, edges.last(), bottom);
            m_page.Raw("0.5 w\n");
            // Index headerRows is the border under the last header row, so the grid must have at
            // least that many rows.
            m_page.Line(edges.first(), rowTops[headerRows], edges.last(), rowTops[headerRows]);
            // Leaves out the last header row, which has the full rule under it already; with one
            // header row the loop does nothing.
            for (qsizetype r = 0; r + 1 < headerRows; ++r) {
                for (qsizetype c = 0; c < grid[r].size(); ++c) {
                    qsizetype end = c + 1;
                    while (end < grid[r].size() && grid[r][end] == Covered)
                        ++end;
                    // Ends 3 points short on both sides so that neighbouring rules do not touch:
                    // in Budget the one under "2024" runs from 205 to 339 and the one under "2025"
                    // from 345 to 479.
                    if (end - c > 1)
                        m_page.Line(edges[c] + 3, rowTops[r + 1], edges[end] - 3, rowTops[r + 1]);
                }
            }
            // A line width stays in force until it is changed, so the PDF default of 1 is put back
            // for whatever the page draws next.
            m_page.Raw("1 w\n");
            break;
        case Rules::Frame:
            // Outline only: the texts are on the page already, and a filled box would cover them.
            m_page.Rect(edges.first(), bottom, edges.last() - edges.first(), top - bottom, false, true);
            // Skips the first and last border, which the box has drawn.
            for (qsizetype c = 1; c + 1 < edges.size(); ++c)
                m_page.Line(edges[c], top, edges[c], bottom);
            m_page.Line(edges.first(), rowTops[headerRows], edges.last(), rowTops[headerRows]);
            break;
        // The bands were filled row by row above, so no line is left to draw.
        case Rules::Bands:
        case Rules::None:
            break;
        }
        // A paragraph that follows has its first baseline 6 + 13 = 19 points under the table.
        m_y -= 6;
    }

private:
    // Each word is a text of its own and no space character is drawn, so a reader has to find the
    // word breaks from the distances.
    void Justified(double x, double y, double width, const QString& text, double size, bool justify)
    {
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        double natural = 0;
        for (const QString& word : words)
            natural += HelveticaWidth(word, size);
        const double space = HelveticaWidth(QStringLiteral(" "), size);
        // Shares the free width among the gaps: 11 words of 400 points in a width of 468 get 68 /
        // 10 = 6.8 points each. The gap is never less than a normal space, so a line too long for
        // the width overruns it instead of running its words together. A single word is kept out
        // because it would divide by zero.
        const double gap = justify && words.size() > 1 ? std::max(space, (width - natural) / (words.size() - 1)) : space;
        for (const QString& word : words) {
            m_page.Text(x, y, size, word);
            x += HelveticaWidth(word, size) + gap;
        }
    }

    Page& m_page;
    double m_left;
    double m_width;
    double m_y;
};

// A bullet drawn before a text, as word processors draw them.
void Bullet(Page& page, double x, double y, double size = BodySize)
{
    // The doubled backslash reaches the PDF as an octal escape, which stands for one character
    // code inside the string. The page must have a font resource named F1.
    page.Raw(QByteArray("BT /F1 ") + QByteArray::number(size) + " Tf " + QByteArray::number(x) + " "
             + QByteArray::number(y, 'f', 2) + " Td (\\225) Tj ET\n");
}

// Each string is one printed line. Where a page expects the paragraph as text, the lines are
// joined by spaces.
const QStringList Introduction{
    "The cooperative counts its sales in every branch at the close of each season and reports",
    "them to the members twice a year. Figures below are taken from the ledgers of the branch",
    "offices and checked against the bank statements before they are published in this report."};

// Most pages draw this last. Only HeadingParagraphRuled and BoxedOptions also list it among their
// texts.
const QStringList Closing{
    "Returns processed before the closing date are deducted from the season in which the goods",
    "were sold. Later returns fall into the following season and are listed separately."};

// Shared by three pages, so a change shows in all of them. The last column adds up the seasons:
// 1,204 + 1,388 + 1,190 = 3,782.
const ReportTableGrid Sales{{"Region", "Spring", "Summer", "Autumn", "Total"},
                            {"Northfield", "1,204", "1,388", "1,190", "3,782"},
                            {"Eastmoor", "987", "1,045", "1,002", "3,034"},
                            {"Southbay", "1,560", "1,702", "1,498", "4,760"},
                            {"Westholm", "842", "903", "871", "2,616"},
                            {"Lakeside", "1,120", "1,230", "1,105", "3,455"}};

ReportTablePage HeadingParagraphRuled()
{
    // The values go by position: name, a flag, expected tables, headings, texts outside the
    // tables, and the drawing function. This lambda captures nothing because it uses only
    // constants of the file.
    return {QStringLiteral("heading-paragraph-ruled"), true, {Sales}, {QStringLiteral("Regional results")},
            {Introduction.join(u' '), Closing.join(u' ')}, [](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Regional results"));
                writer.Paragraph(Introduction);
                writer.Table(Sales, {100, 80, 80, 80, 80}, ReportWriter::Rules::All);
                writer.Paragraph(Closing);
            }};
}

ReportTablePage CaptionedRuled()
{
    // These strings stand close to the table on the page but are listed as texts outside it, so
    // none of them belongs in a row of the grid.
    const QString caption = QStringLiteral("Table 3: Sales by region and season, in units");
    const QString source = QStringLiteral("Source: ledgers of the branch offices, checked by the auditors.");
    const QString note = QStringLiteral("Note: Lakeside opened in the spring and reports its first full year.");
    return {QStringLiteral("captioned-ruled"), true, {Sales}, {QStringLiteral("Sales in the year")},
            {caption, source, note, Introduction.join(u' ')}, [=](TestPdfWriter& pdf) {
                // The caption and notes are captured by value, since they are locals and the
                // lambda leaves the function with the returned page.
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Sales in the year"));
                writer.Paragraph(Introduction);
                writer.Caption(caption);
                writer.Table(Sales, {100, 80, 80, 80, 80}, ReportWriter::Rules::All);
                writer.Note(source);
                writer.Note(note);
                // Note leaves no space after itself, so this parts the second note from the
                // paragraph.
                writer.Skip(8);
                writer.Paragraph(Closing);
            }};
}

// The last row adds up the ones above it: 1,412 + 806 + 2,377 + 3,980 + 5,214 = 13,789 vessels.
const ReportTableGrid Harbours{{"Harbour", "Vessels", "Cargo (t)", "Passengers"},
                               {"North pier", "1,412", "88,240", "12,905"},
                               {"Old quay", "806", "41,300", "30,118"},
                               {"Fishing port", "2,377", "19,875", "1,204"},
                               {"Ferry terminal", "3,980", "64,112", "402,770"},
                               {"Marina", "5,214", "1,020", "18,440"},
                               {"All harbours", "13,789", "214,547", "465,437"}};

ReportTablePage CaptionedUnruled()
{
    const QString caption = QStringLiteral("Table 2: Calls at the harbours of the district");
    const QString note = QStringLiteral("Source: harbour master's office, annual count of arrivals.");
    const QStringList prose{
        "Every arrival is logged by the harbour master together with the cargo landed and the number",
        "of passengers who left the vessel. The ferry terminal again handled most of the passengers,",
        "while the fishing port saw more calls than in any year since the new breakwater was built."};
    // With no rules, only the position of the texts shows the columns: labels and headers flush
    // left, figures flush right, so a header does not stand straight above its figures.
    return {QStringLiteral("captioned-unruled"), false, {Harbours}, {QStringLiteral("Harbour traffic")},
            {caption, note, prose.join(u' ')}, [=](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Harbour traffic"));
                writer.Paragraph(prose);
                writer.Caption(caption);
                writer.Table(Harbours, {130, 90, 100, 100}, ReportWriter::Rules::None);
                writer.Note(note);
                writer.Skip(8);
                writer.Paragraph(Closing);
            }};
}

const ReportTableGrid Donors{{"Country", "Amount"},    {"Norway", "4,150,000"}, {"Sweden", "3,870,500"},
                             {"Denmark", "2,204,000"}, {"Finland", "1,985,250"}, {"Iceland", "412,000"}};

ReportTablePage TwoColumnRuled()
{
    // The prose is set over 468 points and the table over 150 + 110 = 260, so the lines around the
    // table are far wider than its rows.
    const QStringList prose{
        "Five governments funded the programme in its first year. Their contributions, in euros,",
        "are shown below as they were received by the end of the financial year."};
    return {QStringLiteral("two-column-ruled"), true, {Donors}, {QStringLiteral("Contributions")},
            {prose.join(u' ')}, [=](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Contributions"));
                writer.Paragraph(prose);
                writer.Table(Donors, {150, 110}, ReportWriter::Rules::All);
                writer.Paragraph(Closing);
            }};
}

// The breaks are set by hand for a second column of 330 points. Rows differ in height: "Tonnage"
// has one line and takes 19.5 points, "Pilotage" has three and takes 42.5.
const ReportTableGrid Glossary{
    {"Term", "Definition"},
    {"Berth", "A place in a harbour where a vessel is moored for loading,\nunloading or waiting for a pilot."},
    {"Draught", "The depth of water a vessel needs to float, measured from\nthe waterline to the lowest point of the keel."},
    {"Pilotage", "Guidance of a vessel through a channel by a licensed pilot\nwho knows the local waters, required for ships\nlonger than seventy metres."},
    {"Tonnage", "The carrying capacity of a vessel, counted in gross tons."}};

ReportTablePage GlossaryRuled()
{
    // A copy to expect, in which each cell is one running text. The drawing takes Glossary itself,
    // with its breaks. No break has a space beside it, so replacing it leaves single spaces.
    ReportTableGrid truth = Glossary;
    for (QStringList& row : truth)
        for (QString& cell : row)
            cell.replace(u'\n', u' ');
    return {QStringLiteral("glossary-ruled"), true, {truth}, {QStringLiteral("Words used in this report")},
            {}, [](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Words used in this report"));
                writer.Table(Glossary, {90, 330}, ReportWriter::Rules::All);
                writer.Paragraph(Closing);
            }};
}

// Drawn by both AcrossRules and ShadedBands: the same cells and widths, told apart by their rules.
const ReportTableGrid Staff{{"Office", "Pilots", "Launch crews", "Clerks"},
                            {"North pier", "14", "6", "3"},
                            {"Old quay", "9", "4", "2"},
                            {"Ferry terminal", "11", "5", "4"},
                            {"Marina", "3", "1", "1"}};

// Three full lines make up the table: thick, thin under the header, thick. No upright rule parts
// the columns, and with a single header row there are no short rules.
ReportTablePage AcrossRules()
{
    const QString caption = QStringLiteral("Table 4: Staff at each office on 31 December");
    return {QStringLiteral("across-rules"), true, {Staff}, {QStringLiteral("Staff")}, {caption, Introduction.join(u' ')},
            [=](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Staff"));
                writer.Paragraph(Introduction);
                writer.Caption(caption);
                writer.Table(Staff, {140, 90, 100, 90}, ReportWriter::Rules::Across);
                writer.Paragraph(Closing);
            }};
}

// Of the four body rows the first and third, "North pier" and "Ferry terminal", get a grey band.
// The page has no drawn lines at all, and its flag is false where AcrossRules has true.
ReportTablePage ShadedBands()
{
    return {QStringLiteral("shaded-bands"), false, {Staff}, {QStringLiteral("Staff by office")}, {Introduction.join(u' ')},
            [](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Staff by office"));
                writer.Paragraph(Introduction);
                writer.Table(Staff, {140, 90, 100, 90}, ReportWriter::Rules::Bands);
                writer.Paragraph(Closing);
            }};
}

// A header and then the given number of body rows. The figures come from the row number alone, so
// every call with the same count gives the same grid.
ReportTableGrid Monthly(int rows)
{
    ReportTableGrid grid{{"Month", "Arrivals", "Departures", "Cargo (t)", "Fuel (m3)", "Delays"}};
    static const QStringList months{"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
    for (int r = 0; r < rows; ++r) {
        // As 37 and 97 have no common factor, no seed comes twice within 97 rows, and the values
        // jump instead of climbing: 11, 48, 85, 25.
        const int seed = (r * 37 + 11) % 97;
        // Row 0 with seed 11 gives 1,343 arrivals, 1,301 departures, 45,687 cargo, 333 fuel and 11
        // delays. From the thirteenth row the year follows the month, r = 12 being "January 2025",
        // so no label comes twice. The English locale is named so that the commas do not depend on
        // the machine.
        grid << QStringList{months[r % 12] + (r >= 12 ? QStringLiteral(" %1").arg(2024 + r / 12) : QString()),
                            QLocale(QLocale::English).toString(1200 + seed * 13),
                            QLocale(QLocale::English).toString(1180 + seed * 11),
                            QLocale(QLocale::English).toString(40000 + seed * 517),
                            QString::number(300 + seed * 3), QString::number(seed % 23)};
    }
    return grid;
}

ReportTablePage LargeNumeric()
{
    // Built once and copied into the lambda, so the drawn table and the expected one are the same
    // grid.
    const ReportTableGrid grid = Monthly(12);
    return {QStringLiteral("large-numeric"), false, {grid}, {QStringLiteral("Monthly traffic")}, {Introduction.join(u' ')},
            [=](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Monthly traffic"));
                writer.Paragraph(Introduction);
                writer.Table(grid, {90, 70, 80, 80, 80, 60}, ReportWriter::Rules::None);
                writer.Paragraph(Closing);
            }};
}

ReportTablePage LongTable()
{
    const ReportTableGrid grid = Monthly(40);
    return {QStringLiteral("long-table"), false, {grid}, {QStringLiteral("Traffic since 2023")}, {},
            [=](TestPdfWriter& pdf) {
                // Starts 30 points higher than the other pages and has no prose, which leaves more
                // of the page to the rows.
                ReportWriter writer(pdf.AddPage(), Margin, TextWidth, 760);
                writer.Heading(QStringLiteral("Traffic since 2023"));
                // The first column is 110 wide, against 90 in LargeNumeric, as most labels here
                // carry a year.
                writer.Table(grid, {110, 70, 80, 80, 70, 50}, ReportWriter::Rules::None);
            }};
}

// Two header rows: each year spans an amount and a percentage. The empty text under "Programme"
// draws nothing. The percentages are shares of their year's amounts: 4,151 of 16,601 is 25.0.
const ReportTableGrid Budget{{"Programme", "2024", "<", "2025", "<"},
                             {"", "$000's", "%", "$000's", "%"},
                             {"Dredging", "4,151", "25.0", "4,480", "24.1"},
                             {"Lighthouses", "2,075", "12.5", "2,310", "12.4"},
                             {"Pilot launches", "6,640", "40.0", "7,020", "37.8"},
                             {"Quay repairs", "3,735", "22.5", "4,770", "25.7"}};

ReportTablePage SpanningHeader()
{
    // The flag is false although the table has rules across, so it cannot be worked out from the
    // Rules value alone.
    return {QStringLiteral("spanning-header"), false, {Budget}, {QStringLiteral("Spending by programme")},
            {Introduction.join(u' ')}, [](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Spending by programme"));
                writer.Paragraph(Introduction);
                // The 2 makes both header rows bold, puts the full rule under the second and lets
                // the short rules appear under the years.
                writer.Table(Budget, {130, 80, 60, 80, 60}, ReportWriter::Rules::Across, 2);
                writer.Paragraph(Closing);
            }};
}

// Cells of one row differ in their number of lines: "Outer\nbreakwater" has two, its "2024" one.
// The second line of such a row therefore has text in some columns only.
const ReportTableGrid Projects{
    {"Project", "Purpose", "Partner", "Start"},
    {"Outer\nbreakwater", "Shelter the fishing\nport from winter storms", "Coastal\nagency", "2024"},
    {"Channel\nmarkers", "Replace the buoys of\nthe northern channel", "Pilot\nservice", "2025"},
    {"Ferry ramp", "Lift the ramp for\nlarger ferries", "Ferry\ncompany", "2025"},
    {"Quay lights", "Light the old quay\nat night", "Town\ncouncil", "2026"}};

ReportTablePage MultiLineCells()
{
    ReportTableGrid truth = Projects;
    for (QStringList& row : truth)
        for (QString& cell : row)
            cell.replace(u'\n', u' ');
    // Only distance tells a wrapped line from a new row: lines of one cell are 11.5 points apart,
    // while the last line of a two-line row and the first of the next are 19.5 apart.
    return {QStringLiteral("multi-line-cells"), false, {truth}, {QStringLiteral("Projects under way")},
            {Introduction.join(u' ')}, [](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Projects under way"));
                writer.Paragraph(Introduction);
                writer.Table(Projects, {100, 160, 100, 60}, ReportWriter::Rules::None);
                writer.Paragraph(Closing);
            }};
}

// The bullets and the indented texts form two straight columns, yet the page expects no table.
ReportTablePage BulletedProse()
{
    const QList<QStringList> items{
        {"Pilots board every vessel longer than seventy metres before it enters the outer channel,",
         "and they stay on the bridge until the ship is moored at its berth in the harbour."},
        {"Launch crews keep two boats ready at all hours, one at the north pier and one at the",
         "ferry terminal, so that a pilot can reach a ship within twenty minutes of a call."},
        {"Clerks record each arrival and departure in the harbour log, which the master checks",
         "every morning and sends to the coastal agency at the end of every month."}};
    // Each item is expected as one text without its bullet, which is drawn separately.
    QStringList outside;
    for (const QStringList& item : items)
        outside << item.join(u' ');
    return {QStringLiteral("bulleted-prose"), false, {}, {QStringLiteral("How the service works")}, outside,
            [=](TestPdfWriter& pdf) {
                Page& page = pdf.AddPage();
                ReportWriter writer(page);
                writer.Heading(QStringLiteral("How the service works"));
                writer.Paragraph(Introduction);
                for (const QStringList& item : items) {
                    // Paragraph drops by Leading before its first line, so this is that line's
                    // baseline. The bullet has to be placed before the cursor moves on.
                    Bullet(page, Margin + 4, writer.Y() - Leading);
                    // Starts 18 points further right and is 18 narrower, so items end at 540 like
                    // the paragraphs around them.
                    ReportWriter itemWriter(page, Margin + 18, TextWidth - 18, writer.Y());
                    itemWriter.Paragraph(item);
                    // The item had a cursor of its own; without this the next item would be drawn
                    // over it.
                    writer.MoveTo(itemWriter.Y());
                }
                writer.Paragraph(Closing);
            }};
}

ReportTablePage ChartLabels()
{
    // The names and tick numbers stand in rows and columns as cells would, but the list of tables
    // is empty.
    const QStringList labels{"North pier", "Old quay", "Fishing port", "Ferry", "Marina"};
    const QList<int> values{35, 18, 52, 44, 27};
    return {QStringLiteral("chart-labels"), false, {}, {QStringLiteral("Calls per harbour")}, {}, [=](TestPdfWriter& pdf) {
                Page& page = pdf.AddPage();
                ReportWriter writer(page);
                writer.Heading(QStringLiteral("Calls per harbour"));
                writer.Paragraph(Introduction);
                // The chart is drawn upwards from this line, so its room is taken first: 200
                // points for the upright axis and 20 free above it.
                const double baseY = writer.Y() - 220;
                const double left = Margin + 40;
                page.Line(left, baseY, left, baseY + 200);
                page.Line(left, baseY, left + 400, baseY);
                for (int tick = 0; tick <= 60; tick += 10) {
                    // Three points for each unit, the scale the bars use as well: tick 60 stands
                    // 180 points up, and the bar for 52 is 156 high.
                    const double y = baseY + tick * 3;
                    const QString text = QString::number(tick);
                    // The label's own width is taken off so that all numbers end 6 points left of
                    // the axis, however many digits they have; the 3 points down bring them level
                    // with their ticks.
                    page.Text(left - 6 - HelveticaWidth(text, 8), y - 3, 8, text);
                    page.Line(left - 3, y, left, y);
                }
                page.Raw("0.4 g\n");
                // Bars are 40 wide and start 78 apart, so the middle of each is at left + 40 + i *
                // 78, where the names below are centred. The last one ends at 20 + 312 + 40 = 372
                // on the 400-point axis.
                for (qsizetype i = 0; i < values.size(); ++i)
                    page.Rect(left + 20 + i * 78, baseY, 40, values[i] * 3, true, false);
                page.Raw("0 g\n");
                for (qsizetype i = 0; i < labels.size(); ++i)
                    page.Text(left + 40 + i * 78 - HelveticaWidth(labels[i], 8) / 2, baseY - 12, 8, labels[i]);
                page.Text(left + 150, baseY - 30, 9, QStringLiteral("Figure 1: Calls in thousands"), Font::HelveticaBold);
                // The chart used the page directly and left the cursor above it. This puts it 10
                // points under the figure's caption.
                writer.MoveTo(baseY - 40);
                writer.Paragraph(Closing);
            }};
}

ReportTablePage NumberedHeadings()
{
    const QStringList first{"This report describes the work of the harbour pilots in the past year, the vessels",
                            "they guided and the changes made to the service after the storms of the winter."};
    const QStringList second{"Each arrival was counted from the harbour log. Vessels that called twice on one",
                             "day are counted twice, as the log records every movement through the channel."};
    const QStringList third{"Calls rose by a tenth over the year, most of the growth coming from the ferries",
                            "and from the fishing fleet that returned to the port after the works."};
    return {QStringLiteral("numbered-headings"), false, {},
            {QStringLiteral("1. Introduction"), QStringLiteral("2. Method"), QStringLiteral("3. Results")},
            {first.join(u' '), second.join(u' '), third.join(u' ')}, [=](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                // At size 13 a heading takes 13 + 11.7 = 24.7 points. Its number is part of the
                // heading's text and is expected with it.
                writer.Heading(QStringLiteral("1. Introduction"), 13);
                writer.Paragraph(first);
                writer.Heading(QStringLiteral("2. Method"), 13);
                writer.Paragraph(second);
                writer.Heading(QStringLiteral("3. Results"), 13);
                writer.Paragraph(third);
            }};
}

ReportTablePage DashList()
{
    // The dash belongs to the text here, unlike the bullets of BulletedProse. Each item is one
    // line, 13 points from the last as in a paragraph, and the items are not listed among the
    // expected texts.
    const QStringList items{"- a quiet bench in the shade", "- a tap with fresh water", "- a board with the tide times"};
    const QStringList before{"The new waiting area at the ferry terminal opened in June. Travellers asked for",
                             "three things, and all of them are now in place:"};
    return {QStringLiteral("dash-list"), false, {}, {QStringLiteral("Waiting area")}, {before.join(u' ')},
            [=](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Waiting area"));
                writer.Paragraph(before);
                for (const QString& item : items)
                    writer.Line(item, BodySize, Font::Helvetica, 10);
                writer.Skip(6);
                writer.Paragraph(Closing);
            }};
}

// Two columns of prose above and below a table as wide as the page.
ReportTablePage TwoColumnPage()
{
    // Broken by hand into short lines for a column of 222 points; Paragraph stretches lines but
    // does not wrap them.
    const QStringList left{"Morning ferries leave the north pier at", "seven and return before noon when the",
                           "weather allows safe passage across the", "sound toward the outer islands."};
    const QStringList right{"Evening crossings depend on the tides", "that the harbour office posts each week",
                            "so that travellers can plan trips with", "time for their connections."};
    // The two columns above the table are each expected as a text of their own, not read across
    // line by line. The texts under the table are drawn but not listed.
    return {QStringLiteral("two-column-page"), true, {Sales}, {QStringLiteral("Ferry season")},
            {left.join(u' '), right.join(u' ')}, [=](TestPdfWriter& pdf) {
                Page& page = pdf.AddPage();
                ReportWriter writer(page);
                writer.Heading(QStringLiteral("Ferry season"));
                // Remembered so that both columns start level; each of them moves only its own
                // cursor.
                const double top = writer.Y();
                ReportWriter leftColumn(page, Margin, 222, top);
                leftColumn.Paragraph(left);
                // Two columns of 222 with 24 between them fill the text width: 246 + 222 = 468.
                ReportWriter rightColumn(page, Margin + 246, 222, top);
                rightColumn.Paragraph(right);
                // The smaller y is further down, so the table starts under the longer column, even
                // if one gets more lines than the other.
                writer.MoveTo(std::min(leftColumn.Y(), rightColumn.Y()) - 6);
                writer.Table(Sales, {100, 80, 80, 80, 80}, ReportWriter::Rules::All);
                // Read after the table has moved the cursor, and used for both lower columns so
                // that they start level too.
                const double below = writer.Y() - 6;
                ReportWriter lowerLeft(page, Margin, 222, below);
                lowerLeft.Paragraph({"Tickets are sold on board and at the", "kiosk beside the waiting room."});
                ReportWriter lowerRight(page, Margin + 246, 222, below);
                lowerRight.Paragraph({"Bicycles travel free of charge while", "cars are booked a day ahead."});
            }};
}

ReportTablePage ThreeColumnPage()
{
    const QList<QStringList> columns{
        {"The pilots met twice in the spring", "to agree on new rules for boarding", "in heavy weather at the outer buoy."},
        {"Launch crews trained with the new", "boats in April and took over the", "night watches from the first of May."},
        {"The clerks moved into the new office", "beside the ferry terminal, where the", "log is now kept on a computer."}};
    // One text for each column, since the lines of a column belong together although those of its
    // neighbours stand at the same height.
    QStringList outside;
    for (const QStringList& column : columns)
        outside << column.join(u' ');
    return {QStringLiteral("three-column-page"), false, {}, {QStringLiteral("News from the service")}, outside,
            [=](TestPdfWriter& pdf) {
                Page& page = pdf.AddPage();
                ReportWriter writer(page);
                writer.Heading(QStringLiteral("News from the service"));
                const double top = writer.Y();
                // Columns of 148 every 160 points leave 12 between them, and the third ends at 320
                // + 148 = 468. The page's own writer is not moved afterwards because nothing
                // follows.
                for (qsizetype i = 0; i < columns.size(); ++i) {
                    ReportWriter column(page, Margin + i * 160, 148, top);
                    column.Paragraph(columns[i], 9);
                }
            }};
}

// --- The same kinds in other words, capitals and widths ---

ReportTableGrid Joined(ReportTableGrid grid)
{
    // The grid came in by value, so the constant that the page is drawn from keeps its line
    // breaks.
    for (QStringList& row : grid)
        for (QString& cell : row)
            cell.replace(u'\n', u' ');
    return grid;
}

const QStringList Workshop{
    "The tool reads the list of files given to it and copies each one into the archive folder. Its",
    "behaviour can be changed with the options below, which may be given in any order and combined",
    "freely; an option that is not known stops the tool before any file is touched."};

// No cell is a figure, so both columns are flush left.
const ReportTableGrid Options{{"Option", "Effect"},
                              {"quiet", "print nothing but errors"},
                              {"verbose", "describe each step as it runs"},
                              {"force", "overwrite files that already exist"},
                              {"dry-run", "show what would be done and stop"}};

ReportTablePage BoxedOptions()
{
    return {QStringLiteral("boxed-options"), true, {Options}, {QStringLiteral("Command options")},
            {Workshop.join(u' '), Closing.join(u' ')}, [](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Command options"));
                writer.Paragraph(Workshop);
                // Body rows have no rule between them here; one-line rows are told apart only by
                // their 19.5-point step.
                writer.Table(Options, {110, 300}, ReportWriter::Rules::Frame);
                writer.Paragraph(Closing);
            }};
}

// Every word has a capital, so one at the start of a line does not mark a new cell: "Replant The
// Marram" and "Grass On The Dunes" are one text.
const ReportTableGrid Schemes{
    {"Scheme", "Aim", "Lead Body", "Year"},
    {"Dune\nRestoration", "Replant The Marram\nGrass On The Dunes", "Coastal\nAgency", "2024"},
    {"Sea Wall\nRepair", "Rebuild The Wall\nBelow The Church", "Borough\nEngineers", "2025"},
    {"Tide\nGauges", "Measure Storm Surges\nAt Three Points", "Marine\nInstitute", "2025"},
    {"Salt Marsh", "Let The Sea Back\nInto Old Fields", "Nature\nTrust", "2027"}};

ReportTablePage TitleCaseWraps()
{
    return {QStringLiteral("title-case-wraps"), false, {Joined(Schemes)}, {QStringLiteral("Coastal Schemes")},
            {Workshop.join(u' ')}, [](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Coastal Schemes"));
                writer.Paragraph(Workshop);
                // There are no rules to show where a wrapped cell ends, and the capitals do not
                // help either.
                writer.Table(Schemes, {95, 175, 115, 55}, ReportWriter::Rules::None);
                writer.Paragraph(Closing);
            }};
}

// Second lines begin with a capital or a number, as in "Section 4", "Harbour Control" and "20 per
// cent". The last stays flush left, because IsFigure looks at the whole line.
const ReportTableGrid Bylaws{
    {"Word", "Meaning"},
    {"Anchorage", "An area outside the breakwater where ships may wait, as set out in\nSection 4 of the harbour by-laws."},
    {"Bunkering", "Supplying a vessel with fuel at the quay or from a barge, which\nHarbour Control must approve a day ahead."},
    {"Demurrage", "A charge paid to the owner of a ship held beyond the agreed time,\n20 per cent of the daily hire for each day."},
    {"Slipway", "A ramp on which small boats are hauled out of the water."}};

ReportTablePage CapitalisedGlossary()
{
    return {QStringLiteral("capitalised-glossary"), true, {Joined(Bylaws)}, {QStringLiteral("Terms of the by-laws")},
            {}, [](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Terms of the by-laws"));
                // The upright rules run between terms and meanings, and a line under every row
                // closes off the wrapped texts.
                writer.Table(Bylaws, {100, 350}, ReportWriter::Rules::All);
                writer.Paragraph(Closing);
            }};
}

// "Q1" is no figure to IsFigure, so quarter headers stand flush left over numbers that stand flush
// right.
const ReportTableGrid ShopSales{{"Shop", "Q1", "Q2", "Q3", "Year"},
                                {"Harbour Road", "2,410", "2,906", "2,377", "1,854"},
                                {"Market Square", "1,733", "2,015", "1,688", "1,402"},
                                {"Station Hall", "3,120", "3,344", "2,981", "2,760"},
                                {"Old Town", "905", "1,266", "874", "611"}};

ReportTablePage AcrossSales()
{
    const QString caption = QStringLiteral("Table 6: Takings of the shops, in pounds");
    return {QStringLiteral("across-quarters"), true, {ShopSales}, {QStringLiteral("Shop takings")},
            {caption, Workshop.join(u' ')}, [=](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Shop takings"));
                writer.Paragraph(Workshop);
                writer.Caption(caption);
                writer.Table(ShopSales, {110, 85, 85, 85, 85}, ReportWriter::Rules::Across);
                writer.Paragraph(Closing);
            }};
}

const ReportTableGrid Buses{{"Line", "Q1", "Q2", "Q3", "Year"},
                           {"Coast Road", "18,240", "22,905", "17,330", "79,012"},
                           {"Bridge Street", "9,615", "10,230", "9,870", "38,440"},
                           {"Mill Lane", "3,118", "4,026", "3,377", "13,951"},
                           {"Quay Side", "12,804", "15,690", "11,945", "52,300"}};

// The text broken into lines that fit a cell of the given width, as a word processor wraps it.
QString WrappedToCell(const QString& text, double width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // The text may use the width less the padding on both sides, 269 - 8 = 261 points in
        // BoxedGlossary. A word that is too wide by itself still gets a line, as the test is
        // skipped while the line is empty; otherwise an empty line would come before it.
        if (!line.isEmpty() && HelveticaWidth(longer, CellSize) > width - 2 * CellPadding) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is still open when the words run out; an empty text gives one empty line.
    lines << line;
    return lines.join(u'\n');
}

// Written without breaks, so the grid is the expected table as it stands, and BoxedGlossary wraps
// a copy for drawing.
const ReportTableGrid Moorings{
    {"Term", "Meaning"},
    {"Lock Gate", "The gate that holds the water in a lock, (see also sluice) Opened only at high tide."},
    {"Jetty", "The channel kept clear for shipping, Marked By Buoys On Both Sides."},
    {"Keel", "A movable bridge between a vessel and the quay."},
    {"Cleat", "A fitting with two horns around which a rope is wound."},
    {"Quay", "The officer who runs the port, appointed by the Harbour Board under the Ports Act 1964."}};

ReportTablePage BoxedGlossary()
{
    // Wrapping and drawing must use the same widths, or lines would end short of the border or
    // cross it.
    const QList<double> widths{94, 269};
    // Only the second column is wrapped, so every row needs two cells. The texts are split at
    // single spaces, which is why reading each break as a space gives Moorings again. The header
    // passes through unchanged, being one word.
    ReportTableGrid drawn = Moorings;
    for (QStringList& row : drawn)
        row[1] = WrappedToCell(row[1], widths[1]);
    return {QStringLiteral("boxed-glossary"), true, {Moorings}, {QStringLiteral("Harbour words")},
            {Workshop.join(u' ')}, [=](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Harbour words"));
                writer.Paragraph(Workshop);
                writer.Table(drawn, widths, ReportWriter::Rules::Frame);
                writer.Paragraph(Closing);
            }};
}

const ReportTableGrid Ferries{{"Route", "Q1", "Q2", "Q3", "Year"},
                              {"North Sound", "4,120", "9,875", "7,310", "24,902"},
                              {"Island Loop", "1,288", "3,940", "2,215", "8,606"},
                              {"Bay Shuttle", "6,034", "7,112", "6,870", "25,480"},
                              {"Night Boat", "412", "1,605", "988", "3,310"}};

// Together with AcrossSales and CaptionedQuarters this gives tables of the same shape and widths,
// 110 and four times 85, with all rules, rules across and none.
ReportTablePage RuledQuarters()
{
    return {QStringLiteral("ruled-quarters"), true, {Ferries}, {QStringLiteral("Ferry passengers")},
            {Workshop.join(u' ')}, [](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Ferry passengers"));
                writer.Paragraph(Workshop);
                writer.Table(Ferries, {110, 85, 85, 85, 85}, ReportWriter::Rules::All);
                writer.Paragraph(Closing);
            }};
}

// The unruled table stands between a bold caption and a small note, both expected as texts outside
// it.
ReportTablePage CaptionedQuarters()
{
    const QString caption = QStringLiteral("Table 5: Journeys on the town bus lines by quarter");
    const QString note = QStringLiteral("Source: ticket machines on the buses, counted each night.");
    return {QStringLiteral("captioned-quarters"), false, {Buses}, {QStringLiteral("Bus journeys")},
            {caption, note, Workshop.join(u' ')}, [=](TestPdfWriter& pdf) {
                ReportWriter writer(pdf.AddPage());
                writer.Heading(QStringLiteral("Bus journeys"));
                writer.Paragraph(Workshop);
                writer.Caption(caption);
                writer.Table(Buses, {110, 85, 85, 85, 85}, ReportWriter::Rules::None);
                writer.Note(note);
                writer.Skip(8);
                writer.Paragraph(Closing);
            }};
}

} // namespace

// Table, Justified, WrappedToCell and the chart labels all measure with this, so positions agree
// with the two faces the pages are drawn in.
double HelveticaWidth(const QString& text, double size, bool bold)
{
    return StandardFontMetrics::Width(text, size, bold ? Font::HelveticaBold : Font::Helvetica);
}

// Each call builds the pages anew. The page functions are local to this file, so a new one reaches
// callers only when it is added here or to ReportTableVariantPages.
QList<ReportTablePage> ReportTablePages()
{
    return {HeadingParagraphRuled(), CaptionedRuled(), CaptionedUnruled(), TwoColumnRuled(), GlossaryRuled(),
            AcrossRules(),           ShadedBands(),    LargeNumeric(),     LongTable(),      SpanningHeader(),
            MultiLineCells(),        BulletedProse(),  ChartLabels(),      NumberedHeadings(), DashList(),
            TwoColumnPage(),         ThreeColumnPage()};
}

// A separate list, so callers can use these pages apart from the first set; no page is in both.
QList<ReportTablePage> ReportTableVariantPages()
{
    return {BoxedOptions(), BoxedGlossary(), TitleCaseWraps(), CapitalisedGlossary(), RuledQuarters(), AcrossSales(), CaptionedQuarters()};
}

} // namespace qzo::test
