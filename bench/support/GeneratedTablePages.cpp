#include "support/GeneratedTablePages.h"

#include "support/StandardFontMetrics.h"
#include "support/TestPdfWriter.h"

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

namespace qzo::bench {
namespace {

using qzo::test::TestPdfWriter;
using Font = TestPdfWriter::Font;
using Page = TestPdfWriter::Page;

const QString Covered = QStringLiteral("<");
const QString Above = QStringLiteral("^");

constexpr double PageWidth = 612;
constexpr double PageTop = 730;
constexpr double PageBottom = 64;
constexpr double Margin = 72;
constexpr double FullWidth = 468;
constexpr double ColumnGap = 24;
constexpr double HalfWidth = (FullWidth - ColumnGap) / 2;

const QStringList KindNames{QStringLiteral("full-grid"), QStringLiteral("frame-columns"),
                            QStringLiteral("rules-across"), QStringLiteral("no-rules"), QStringLiteral("zebra")};

bool IsRuledKind(const QString& kind)
{
    return kind == KindNames[0] || kind == KindNames[1] || kind == KindNames[2];
}

class Random
{
public:
    explicit Random(quint32 seed) : m_generator(seed) {}
    int Int(int low, int high) { return low + int(m_generator.bounded(quint32(high - low + 1))); }
    double Real(double low, double high) { return low + m_generator.generateDouble() * (high - low); }
    bool Chance(double p) { return m_generator.generateDouble() < p; }
    const QString& Pick(const QStringList& list) { return list[Int(0, int(list.size()) - 1)]; }

private:
    QRandomGenerator m_generator;
};

struct Family
{
    Font Regular;
    Font Bold;
};

const QList<Family> Families{{Font::Helvetica, Font::HelveticaBold},
                             {Font::TimesRoman, Font::TimesBold},
                             {Font::Courier, Font::CourierBold}};

double Width(const QString& text, double size, Font font)
{
    return test::StandardFontMetrics::Width(text, size, font);
}

// Words of table cells: lower case, names, figures and words that start with punctuation, so that
// a wrapped cell's next line may start with any of them.
const QStringList LowerWords{
    "annual", "budget", "service", "water", "supply", "district", "review", "planned", "maintenance", "of", "the",
    "and", "for", "with", "new", "staff", "training", "costs", "including", "roads", "bridges", "schools", "repairs",
    "funding", "approved", "pending", "delayed", "members", "local", "regional", "transport", "network", "energy",
    "efficiency", "upgrade", "survey", "results", "records", "quality", "safety", "inspection", "contract", "renewal",
    "works", "minor", "major", "phase", "site", "access", "permits", "health", "housing", "grants", "public",
    "consultation", "design", "tender", "delivery", "monitoring", "equipment", "vehicles", "fuel", "storage", "waste",
    "collection", "parks", "lighting", "drainage", "flood", "defence", "ferry", "library", "opening", "hours",
    "extended", "replaced", "pumps", "meters", "valves", "pipes", "surface", "kerbs", "signals", "crossings", "paths",
    "benches", "shelters", "depots", "sheds", "boilers", "roofs", "windows", "heating", "cooling", "cables", "poles",
    "outfalls", "culverts", "weirs", "sluices", "gates", "fences", "hedges", "verges", "trees", "ponds", "wells",
    "tanks", "mains", "sewers", "drains", "gullies", "ramps", "lifts", "stairs", "doors", "locks", "alarms"};
const QStringList ProperWords{
    "Northfield", "Eastmoor", "Council", "Agency", "Harbour", "Board", "Ministry", "Coastal", "Trust", "Riverside",
    "Section", "Annex", "January", "March", "Monday", "Highway", "Authority", "Fund", "Office", "Westholm", "Lakeside",
    "Highcross", "Southbay", "Marsh", "Quay", "Station", "Market", "Bridge", "Valley", "Forest", "Park", "Depot",
    "Works", "Grange", "Mill", "Crown", "Kingsway", "Abbey", "Castle", "Harbourside", "Moorland", "Fenwick"};
const QStringList FigureWords{"12", "2024", "3.5", "40%", "150", "7", "2nd", "90", "1998", "4th", "250", "18",
                              "6.2", "75%", "31", "2019", "400", "9", "15", "3rd"};
const QStringList PunctuationWords{"(see", "(draft)", "\"green\"", "[note]", "&", "-", "+5%", "#4", "(ii)",
                                   "/km", "(est.)", "\"phase", "(north)", "[a]", "+2", "*", "(b)", "...", "'old'"};

// Prose around the tables, in words of its own so that prose taken into a cell is told apart.
const QStringList ProseWords{
    "this", "chapter", "describes", "how", "each", "figure", "was", "gathered", "by", "teams", "who", "visited",
    "every", "area", "during", "year", "readers", "should", "note", "that", "some", "values", "are", "estimates",
    "which", "may", "change", "when", "final", "accounts", "close", "later", "summary", "below", "shows", "main",
    "trends", "while", "detailed", "tables", "appear", "in", "appendix", "further", "comments", "were", "received",
    "from", "residents", "at", "meetings", "held", "spring", "autumn", "most", "asked", "about", "timing", "progress",
    "across", "wider", "programme", "remains", "broadly", "on", "track", "although", "several", "items", "have",
    "slipped", "into", "next", "period", "because", "suppliers", "could", "not", "meet", "agreed", "dates"};

QString Capitalised(const QString& word)
{
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

QString Thousands(int value)
{
    QString digits = QString::number(std::abs(value));
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return value < 0 ? u'-' + digits : digits;
}

enum class ColumnType { Label, Text, Number, Currency, Date, Code, Status };

bool Wraps(ColumnType type)
{
    return type == ColumnType::Label || type == ColumnType::Text;
}

bool RightAligned(ColumnType type)
{
    return type == ColumnType::Number || type == ColumnType::Currency;
}

struct Column
{
    ColumnType Type = ColumnType::Text;
    int Style = 0; // how its figures or dates are written
    QString Header;
};

QString TextCell(Random& random, int words)
{
    QStringList out;
    for (int i = 0; i < words; ++i) {
        const double pick = random.Real(0, 1);
        QString word;
        if (pick < 0.55)
            word = random.Pick(LowerWords);
        else if (pick < 0.75)
            word = random.Pick(ProperWords);
        else if (pick < 0.87)
            word = random.Pick(FigureWords);
        else
            word = random.Pick(PunctuationWords);
        if (i == 0 && word.front().isLetter())
            word = Capitalised(word);
        else if (i == 0)
            word = Capitalised(random.Pick(LowerWords));
        out << word;
    }
    if (random.Chance(0.3))
        out.last() += u'.';
    return out.join(u' ');
}

QString CellText(Random& random, const Column& column, bool wordy)
{
    switch (column.Type) {
    case ColumnType::Label:
        return random.Pick(ProperWords)
               + (random.Chance(0.5) ? u' ' + random.Pick(LowerWords)
                                     : (random.Chance(0.3) ? u' ' + QString::number(random.Int(1, 40)) : QString()))
               + (wordy && random.Chance(0.5) ? u' ' + random.Pick(LowerWords) + u' ' + random.Pick(LowerWords)
                                              : QString());
    case ColumnType::Text:
        return TextCell(random, wordy ? random.Int(4, 22) : random.Int(1, 4));
    case ColumnType::Number:
        switch (column.Style) {
        case 0: return Thousands(random.Int(0, 99999));
        case 1: return QString::number(random.Int(0, 999) / 10.0, 'f', 1);
        case 2: return QString::number(random.Int(-99, 999) / 10.0, 'f', 1) + u'%';
        default: return QString::number(random.Int(0, 400));
        }
    case ColumnType::Currency: {
        const int amount = random.Int(10, 250000);
        switch (column.Style) {
        case 0: return u'$' + Thousands(amount) + QStringLiteral(".%1").arg(random.Int(0, 99), 2, 10, QChar(u'0'));
        case 1: return QString(QChar(0xA3)) + Thousands(amount);
        default: return QStringLiteral("EUR ") + Thousands(amount);
        }
    }
    case ColumnType::Date: {
        static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const int year = random.Int(2015, 2027);
        const int month = random.Int(1, 12);
        const int day = random.Int(1, 28);
        switch (column.Style) {
        case 0: return QStringLiteral("%1-%2-%3").arg(year).arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
        case 1: return QStringLiteral("%1 %2 %3").arg(day).arg(months[month - 1]).arg(year);
        default: return QStringLiteral("%1/%2/%3").arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0')).arg(year);
        }
    }
    case ColumnType::Code:
        return QStringLiteral("%1-%2").arg(QChar(u'A' + random.Int(0, 25))).arg(random.Int(100, 9999));
    case ColumnType::Status:
        return random.Pick({"Open", "Closed", "Pending", "In progress", "Done", "On hold", "late", "n/a", "yes", "no"});
    }
    return {};
}

QStringList HeaderChoices(ColumnType type)
{
    switch (type) {
    case ColumnType::Label: return {"Site", "Region", "Item", "Service", "Project", "Area", "Depot", "Branch"};
    case ColumnType::Text:
        return {"Description", "Notes", "Remarks", "Comments", "Scope of works", "Details", "Action required",
                "Summary of findings"};
    case ColumnType::Number:
        return {"Amount", "Units", "Total", "Count", "Actual", "Share (%)", "Change", "Visitors", "Staff",
                "Hours", "Length (km)", "Households served"};
    case ColumnType::Currency: return {"Cost", "Price", "Budget", "Spend (USD)", "Fee", "Estimated cost", "Grant"};
    case ColumnType::Date: return {"Date", "Start date", "Due date", "Issued", "Review date", "Completed"};
    case ColumnType::Code: return {"Code", "Ref.", "ID", "Order no."};
    case ColumnType::Status: return {"Status", "State", "Result", "Approved"};
    }
    return {"Value"};
}

// The greedy wrap of a text into lines no wider than `width`; a word wider than that stands alone.
QStringList Wrap(const QString& text, double width, double size, Font font)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && Width(longer, size, font) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString ProseSentence(Random& random)
{
    QStringList words;
    const int count = random.Int(8, 20);
    for (int i = 0; i < count; ++i)
        words << random.Pick(ProseWords);
    words.front() = Capitalised(words.front());
    if (random.Chance(0.3))
        words.insert(random.Int(1, int(words.size()) - 1), QString::number(random.Int(2, 2030)));
    return words.join(u' ') + u'.';
}

QString Paragraph(Random& random, int sentences)
{
    QStringList out;
    for (int i = 0; i < sentences; ++i)
        out << ProseSentence(random);
    return out.join(u' ');
}

// Lays text out down a column of the page from a cursor.
class Flow
{
public:
    Flow(Page* page, double left, double width, double top) : m_page(page), m_left(left), m_width(width), m_y(top) {}

    double Y() const { return m_y; }
    void SetY(double y) { m_y = y; }
    void Skip(double points) { m_y -= points; }
    double Left() const { return m_left; }
    double Width() const { return m_width; }
    Page& CurrentPage() { return *m_page; }
    void SetPage(Page* page, double top)
    {
        m_page = page;
        m_y = top;
    }

    // The lines of the text, justified when asked (each word placed on its own), ragged otherwise.
    void Text(const QString& text, double size, Font font, bool justify = false, double after = 0)
    {
        const QStringList lines = Wrap(text, m_width, size, font);
        const double leading = size * 1.25;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            m_y -= i == 0 ? size : leading;
            if (justify && i + 1 < lines.size())
                Justified(lines[i], size, font);
            else
                m_page->Text(m_left, m_y, size, lines[i], font);
        }
        m_y -= size * 0.3 + after;
    }

    // How far down the text would take the cursor.
    double Height(const QString& text, double size, Font font, double after = 0) const
    {
        const qsizetype lines = Wrap(text, m_width, size, font).size();
        return size + (lines - 1) * size * 1.25 + size * 0.3 + after;
    }

private:
    void Justified(const QString& line, double size, Font font)
    {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        double natural = 0;
        for (const QString& word : words)
            natural += qzo::bench::Width(word, size, font);
        const double gap = words.size() > 1 ? (m_width - natural) / double(words.size() - 1) : 0;
        double x = m_left;
        for (const QString& word : words) {
            m_page->Text(x, m_y, size, word, font);
            x += qzo::bench::Width(word, size, font) + gap;
        }
    }

    Page* m_page;
    double m_left;
    double m_width;
    double m_y;
};

// One table: its columns, its rows (header rows first, "<" and "^" for covered positions) and how
// it is set.
struct Table
{
    QString Kind;
    QList<Column> Columns;
    TableGrid Rows;
    int HeaderRows = 1;
    Family Fonts;
    double Size = 10;
    double Leading = 12;
    double PadX = 4;
    double PadY = 3;
    bool BoldHeader = true;
    bool BoldLabels = false;
    bool CentredHeader = false;
    bool HeaderAtBottom = true; // a header cell over both header rows sets its text at their foot
    bool WordByWord = false;    // each word drawn on its own, as some writers do
    bool EveryRowRule = false;  // rules across between every row, not only around the header
    bool ShadedHeader = false;
    double Shade = 0.9;
    double RuleWidth = 0.6;
    QList<double> Edges; // column boundaries, left to right
};

Font HeaderFont(const Table& table)
{
    return table.BoldHeader ? table.Fonts.Bold : table.Fonts.Regular;
}

Font CellFont(const Table& table, qsizetype row, qsizetype column)
{
    if (row < table.HeaderRows)
        return HeaderFont(table);
    return column == 0 && table.BoldLabels && table.Columns[0].Type == ColumnType::Label ? table.Fonts.Bold
                                                                                          : table.Fonts.Regular;
}

qsizetype SpanRight(const TableGrid& rows, qsizetype r, qsizetype c)
{
    qsizetype end = c + 1;
    while (end < rows[r].size() && rows[r][end] == Covered)
        ++end;
    return end - c;
}

qsizetype SpanDown(const TableGrid& rows, qsizetype r, qsizetype c)
{
    qsizetype end = r + 1;
    while (end < rows.size() && rows[end][c] == Above)
        ++end;
    return end - r;
}

bool IsOrigin(const QString& cell)
{
    return cell != Covered && cell != Above;
}

// Column widths that fit the region: figures keep their natural width, wrapped columns share the
// rest; false when not even their longest words fit.
bool FitColumns(Table& table, double left, double width, Random& random)
{
    const qsizetype count = table.Columns.size();
    QList<double> natural(count, 0.0);
    QList<double> least(count, 0.0);
    for (qsizetype r = 0; r < table.Rows.size(); ++r) {
        for (qsizetype c = 0; c < count; ++c) {
            const QString& text = table.Rows[r][c];
            if (!IsOrigin(text) || SpanRight(table.Rows, r, c) > 1)
                continue;
            const Font font = CellFont(table, r, c);
            double full = Width(text, table.Size, font);
            double longest = 0;
            for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
                longest = std::max(longest, Width(word, table.Size, font));
            if (r < table.HeaderRows && full > 70)
                full = std::max(longest, 70.0); // long headers wrap
            if (!Wraps(table.Columns[c].Type) && r >= table.HeaderRows)
                longest = full;
            natural[c] = std::max(natural[c], full);
            least[c] = std::max(least[c], longest);
        }
    }
    const double pads = 2 * table.PadX * double(count);
    double fixed = 0;
    double wrapNatural = 0;
    double wrapLeast = 0;
    for (qsizetype c = 0; c < count; ++c) {
        if (Wraps(table.Columns[c].Type)) {
            wrapNatural += natural[c];
            wrapLeast += least[c];
        } else {
            fixed += natural[c];
        }
    }
    QList<double> widths(count, 0.0);
    if (fixed + wrapNatural + pads <= width) {
        const double extra = random.Chance(0.5) ? (width - fixed - wrapNatural - pads) / double(count) : 0.0;
        for (qsizetype c = 0; c < count; ++c)
            widths[c] = natural[c] + 2 * table.PadX + extra;
    } else {
        const double space = width - fixed - pads;
        if (space < wrapLeast || wrapNatural <= wrapLeast)
            return false;
        for (qsizetype c = 0; c < count; ++c) {
            widths[c] = 2 * table.PadX
                        + (Wraps(table.Columns[c].Type)
                               ? least[c] + (space - wrapLeast) * (natural[c] - least[c]) / (wrapNatural - wrapLeast)
                               : natural[c]);
        }
    }
    table.Edges = {left};
    for (double w : widths)
        table.Edges << table.Edges.last() + w;
    return true;
}

// The lines of each origin cell of the given rows and the height of each row.
struct RowsLayout
{
    QList<QList<QStringList>> Lines; // [row][column]
    QList<double> Heights;
    double Total() const { return std::accumulate(Heights.begin(), Heights.end(), 0.0); }
};

RowsLayout Layout(const Table& table, const TableGrid& rows)
{
    RowsLayout layout;
    const int headerRows = int(std::min<qsizetype>(table.HeaderRows, rows.size()));
    auto heightOf = [&](qsizetype lines) { return 2 * table.PadY + double(lines - 1) * table.Leading + table.Size; };
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QList<QStringList> lines;
        qsizetype most = 1;
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QString& text = rows[r][c];
            if (!IsOrigin(text)) {
                lines << QStringList();
                continue;
            }
            const qsizetype span = SpanRight(rows, r, c);
            const double width = table.Edges[c + span] - table.Edges[c] - 2 * table.PadX;
            const QStringList wrapped = Wrap(text, width, table.Size, r < headerRows ? HeaderFont(table)
                                                                                    : CellFont(table, r, c));
            lines << wrapped;
            if (SpanDown(rows, r, c) == 1)
                most = std::max(most, wrapped.size());
        }
        layout.Lines << lines;
        layout.Heights << heightOf(most);
    }
    // A header cell over two rows whose lines do not fit them makes the lower row taller.
    for (qsizetype r = 0; r < headerRows; ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const qsizetype down = SpanDown(rows, r, c);
            if (!IsOrigin(rows[r][c]) || down == 1)
                continue;
            double have = 0;
            for (qsizetype k = r; k < r + down; ++k)
                have += layout.Heights[k];
            const double need = heightOf(layout.Lines[r][c].size());
            if (need > have)
                layout.Heights[r + down - 1] += need - have;
        }
    }
    return layout;
}

// Draws a horizontal or vertical rule made of the given unit segments, joining neighbours.
void Segments(Page& page, const QList<std::pair<double, double>>& spans, double at, bool horizontal)
{
    for (qsizetype i = 0; i < spans.size();) {
        double from = spans[i].first;
        double to = spans[i].second;
        qsizetype j = i + 1;
        while (j < spans.size() && std::abs(spans[j].first - to) < 0.01)
            to = spans[j++].second;
        if (horizontal)
            page.Line(from, at, to, at);
        else
            page.Line(at, from, at, to);
        i = j;
    }
}

// Draws the rows from `top` down and returns the table's bottom.
double DrawRows(Page& page, const Table& table, const TableGrid& rows, double top)
{
    const RowsLayout layout = Layout(table, rows);
    const int headerRows = int(std::min<qsizetype>(table.HeaderRows, rows.size()));
    QList<double> tops{top};
    for (double height : layout.Heights)
        tops << tops.last() - height;
    const double left = table.Edges.first();
    const double right = table.Edges.last();
    const double bottom = tops.last();
    const qsizetype columns = table.Columns.size();

    if (table.Kind == QStringLiteral("zebra")) {
        if (table.ShadedHeader) {
            page.Raw(QByteArray::number(table.Shade - 0.12, 'f', 2) + " g");
            page.Rect(left, tops[headerRows], right - left, top - tops[headerRows], true, false);
        }
        page.Raw(QByteArray::number(table.Shade, 'f', 2) + " g");
        for (qsizetype r = headerRows; r < rows.size(); r += 2)
            page.Rect(left, tops[r + 1], right - left, tops[r] - tops[r + 1], true, false);
        page.Raw("0 g");
    }

    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < columns; ++c) {
            if (!IsOrigin(rows[r][c]))
                continue;
            const QStringList& lines = layout.Lines[r][c];
            const qsizetype span = SpanRight(rows, r, c);
            const qsizetype down = SpanDown(rows, r, c);
            const Font font = r < headerRows ? HeaderFont(table) : CellFont(table, r, c);
            const double cellLeft = table.Edges[c];
            const double cellRight = table.Edges[c + span];
            double first = tops[r] - table.PadY - table.Size * 0.8;
            if (down > 1 && table.HeaderAtBottom)
                first = tops[r + down] + table.PadY + table.Size * 0.2 + double(lines.size() - 1) * table.Leading;
            for (qsizetype l = 0; l < lines.size(); ++l) {
                const double w = Width(lines[l], table.Size, font);
                double x = cellLeft + table.PadX;
                if (r < headerRows && (span > 1 || table.CentredHeader))
                    x = (cellLeft + cellRight - w) / 2;
                else if (r >= headerRows && RightAligned(table.Columns[c].Type))
                    x = cellRight - table.PadX - w;
                const double y = first - double(l) * table.Leading;
                if (table.WordByWord) {
                    for (const QString& word : lines[l].split(u' ', Qt::SkipEmptyParts)) {
                        page.Text(x, y, table.Size, word, font);
                        x += Width(word + u' ', table.Size, font);
                    }
                } else {
                    page.Text(x, y, table.Size, lines[l], font);
                }
            }
        }
    }

    page.Raw(QByteArray::number(table.RuleWidth, 'f', 2) + " w");
    // A horizontal rule at the top of row r over column c, unless a cell above spans down over it.
    auto across = [&](qsizetype r) {
        QList<std::pair<double, double>> spans;
        for (qsizetype c = 0; c < columns; ++c)
            if (r == 0 || r == rows.size() || rows[r][c] != Above)
                spans << std::pair{table.Edges[c], table.Edges[c + 1]};
        Segments(page, spans, tops[r], true);
    };
    // A vertical rule at the left of column c over the rows, unless a cell on its left spans over it.
    auto down = [&](qsizetype c, qsizetype fromRow, qsizetype toRow) {
        QList<std::pair<double, double>> spans;
        for (qsizetype r = toRow - 1; r >= fromRow; --r)
            if (c == 0 || c == columns || rows[r][c] != Covered)
                spans << std::pair{tops[r + 1], tops[r]};
        Segments(page, spans, table.Edges[c], false);
    };
    // Under a header cell that spans columns, a short rule over those columns only.
    auto underGroups = [&](bool inset) {
        for (qsizetype r = 0; r + 1 < headerRows; ++r)
            for (qsizetype c = 0; c < columns; ++c)
                if (IsOrigin(rows[r][c]) && SpanRight(rows, r, c) > 1)
                    page.Line(table.Edges[c] + (inset ? 3 : 0), tops[r + 1],
                              table.Edges[c + SpanRight(rows, r, c)] - (inset ? 3 : 0), tops[r + 1]);
    };
    if (table.Kind == QStringLiteral("full-grid")) {
        for (qsizetype r = 0; r <= rows.size(); ++r)
            across(r);
        for (qsizetype c = 0; c <= columns; ++c)
            down(c, 0, rows.size());
    } else if (table.Kind == QStringLiteral("frame-columns")) {
        page.Rect(left, bottom, right - left, top - bottom, false, true);
        for (qsizetype c = 1; c < columns; ++c)
            down(c, 0, rows.size());
        if (headerRows > 0 && headerRows < rows.size())
            page.Line(left, tops[headerRows], right, tops[headerRows]);
        underGroups(false);
    } else if (table.Kind == QStringLiteral("rules-across")) {
        page.Raw(QByteArray::number(table.RuleWidth * 2, 'f', 2) + " w");
        page.Line(left, top, right, top);
        page.Line(left, bottom, right, bottom);
        page.Raw(QByteArray::number(table.RuleWidth, 'f', 2) + " w");
        for (qsizetype r = headerRows; r < rows.size(); ++r)
            if (r == headerRows || table.EveryRowRule)
                page.Line(left, tops[r], right, tops[r]);
        underGroups(true);
    }
    page.Raw("1 w");
    return bottom;
}

// The columns of a table: a label or code first, then figures, amounts, dates, status words and at
// most two columns of wrapped text.
QList<Column> MakeColumns(Random& random, int count)
{
    QList<Column> columns;
    int texts = 0;
    for (int c = 0; c < count; ++c) {
        Column column;
        if (c == 0) {
            column.Type = random.Chance(0.7) ? ColumnType::Label : (random.Chance(0.5) ? ColumnType::Code : ColumnType::Text);
        } else {
            const double pick = random.Real(0, 1);
            if (pick < 0.32)
                column.Type = ColumnType::Number;
            else if (pick < 0.47)
                column.Type = ColumnType::Currency;
            else if (pick < 0.60)
                column.Type = ColumnType::Date;
            else if (pick < 0.70)
                column.Type = ColumnType::Status;
            else if (pick < 0.74)
                column.Type = ColumnType::Code;
            else
                column.Type = texts < 2 ? ColumnType::Text : ColumnType::Number;
        }
        if (column.Type == ColumnType::Text)
            ++texts;
        column.Style = random.Int(0, 3);
        columns << column;
    }
    QStringList used;
    for (Column& column : columns) {
        QString header = random.Pick(HeaderChoices(column.Type));
        for (int attempt = 0; used.contains(header) && attempt < 6; ++attempt)
            header = random.Pick(HeaderChoices(column.Type));
        if (used.contains(header))
            header += u' ' + QString::number(2015 + int(used.size()));
        used << header;
        column.Header = header;
    }
    return columns;
}

// Header rows: one row of the columns' headers, or two with a group header over two or three
// neighbouring columns of figures, amounts or dates and the other headers over both rows.
void MakeHeader(Random& random, Table& table, bool twoRows)
{
    const qsizetype count = table.Columns.size();
    QStringList first;
    for (const Column& column : table.Columns)
        first << column.Header;
    qsizetype from = -1;
    qsizetype to = -1;
    if (twoRows) {
        for (qsizetype c = 1; c + 1 < count && from < 0; ++c)
            if (!Wraps(table.Columns[c].Type) && !Wraps(table.Columns[c + 1].Type))
                from = c;
        if (from >= 0) {
            to = from + 2;
            if (to < count && !Wraps(table.Columns[to].Type) && random.Chance(0.4))
                ++to;
        }
    }
    if (from < 0) {
        table.Rows << first;
        table.HeaderRows = 1;
        return;
    }
    static const QList<QStringList> subHeaders{
        {"2023", "2024", "2025"}, {"Actual", "Planned", "Change"}, {"Spring", "Summer", "Autumn"},
        {"North", "South", "West"}, {"Min", "Max", "Mean"}};
    const QStringList& subs = subHeaders[random.Int(0, int(subHeaders.size()) - 1)];
    QStringList second;
    for (qsizetype c = 0; c < count; ++c)
        second << Above;
    first[from] = random.Pick({"Spending", "Visitors", "Results", "Budget year", "Measured values", "Households"});
    for (qsizetype c = from; c < to; ++c) {
        if (c > from)
            first[c] = Covered;
        second[c] = subs[c - from];
    }
    table.Rows << first << second;
    table.HeaderRows = 2;
}

TableGrid BodyRows(Random& random, const Table& table, int count, bool wordy)
{
    TableGrid rows;
    for (int r = 0; r < count; ++r) {
        QStringList row;
        for (qsizetype c = 0; c < table.Columns.size(); ++c) {
            const Column& column = table.Columns[c];
            const bool empty = c > 0 && !Wraps(column.Type) && random.Chance(0.07);
            row << (empty ? QString() : CellText(random, column, wordy && random.Chance(0.7)));
        }
        rows << row;
    }
    return rows;
}

QString Caption(Random& random, int number)
{
    return QStringLiteral("Table %1: %2").arg(number).arg(ProseSentence(random).chopped(1).section(u' ', 0, 6));
}

QString Note(Random& random)
{
    return random.Pick({"Note:", "Source:", "*"}) + u' ' + ProseSentence(random);
}

QString Heading(Random& random)
{
    QString words = Capitalised(random.Pick(ProseWords)) + u' ' + random.Pick(ProseWords) + u' '
                    + random.Pick(ProseWords);
    return random.Chance(0.5) ? QStringLiteral("%1.%2 ").arg(random.Int(1, 9)).arg(random.Int(1, 9)) + words : words;
}

void Footer(Page& page, int number, Font font)
{
    const QString text = QStringLiteral("Page %1").arg(number);
    page.Text((PageWidth - Width(text, 9, font)) / 2, 40, 9, text, font);
}

// Fills the other column of a two-column page with prose from the top down to the bottom.
void FillColumn(Random& random, Flow& flow, double size, Font font, QStringList& outside)
{
    while (flow.Y() - flow.Height(QStringLiteral("x"), size, font) * 5 > PageBottom) {
        const QString text = Paragraph(random, random.Int(1, 3));
        if (flow.Y() - flow.Height(text, size, font, size * 0.6) < PageBottom)
            break;
        flow.Text(text, size, font, random.Chance(0.5), size * 0.6);
        outside << text;
    }
}

GeneratedTableCase MakeTableCase(Random& random, const QDir& folder, int index, const QString& kind)
{
    GeneratedTableCase result;
    result.Kind = kind;
    result.Ruled = IsRuledKind(kind);
    result.Name = QStringLiteral("g%1-%2").arg(index, 4, 10, QChar(u'0')).arg(kind);
    result.Path = folder.filePath(result.Name + QStringLiteral(".pdf"));

    const bool twoColumnPage = random.Chance(0.15);
    const bool twoPages = !twoColumnPage && random.Chance(0.12);
    const bool wordy = random.Chance(0.55);

    Table table;
    table.Kind = kind;
    table.Fonts = Families[random.Int(0, 2)];
    table.Size = random.Int(16, 24) / 2.0;
    table.Leading = table.Size * random.Real(1.12, 1.25);
    table.PadX = result.Ruled ? random.Real(3, 6) : random.Real(5, 10);
    table.PadY = result.Ruled ? random.Real(2, 5) : table.Size * random.Real(0.25, 0.6);
    table.BoldHeader = kind == QStringLiteral("no-rules") || random.Chance(0.75);
    table.BoldLabels = random.Chance(0.3);
    table.CentredHeader = random.Chance(0.3);
    table.HeaderAtBottom = random.Chance(0.6);
    table.WordByWord = random.Chance(0.2);
    table.EveryRowRule = random.Chance(0.5);
    table.ShadedHeader = random.Chance(0.5);
    table.Shade = random.Real(0.82, 0.94);
    table.RuleWidth = random.Real(0.4, 1.0);
    const double regionWidth = twoColumnPage ? HalfWidth : FullWidth;
    const bool tableRight = twoColumnPage && random.Chance(0.4);
    const double regionLeft = tableRight ? Margin + HalfWidth + ColumnGap : Margin;
    int columnCount = twoColumnPage ? random.Int(2, 4) : random.Int(2, 9);
    const bool twoRowHeader = random.Chance(0.25);
    const int poolRows = twoPages ? 60 : random.Int(3, 14);

    // Fewer columns or a smaller size until the table fits its region.
    for (;;) {
        table.Columns = MakeColumns(random, columnCount);
        table.Rows.clear();
        MakeHeader(random, table, twoRowHeader);
        table.Rows << BodyRows(random, table, poolRows, wordy);
        if (FitColumns(table, regionLeft, regionWidth, random))
            break;
        if (table.Size > 8)
            table.Size -= 1;
        else if (columnCount > 2)
            --columnCount;
        table.Leading = table.Size * 1.18;
    }

    const double bodySize = std::clamp(table.Size + random.Int(0, 2), 9.0, 12.0);
    const Font body = table.Fonts.Regular;
    TestPdfWriter pdf;
    Page* page = &pdf.AddPage();
    Flow flow(page, regionLeft, regionWidth, PageTop);
    Flow other(page, tableRight ? Margin : Margin + HalfWidth + ColumnGap, HalfWidth, PageTop);

    if (random.Chance(0.6))
        flow.Text(Heading(random), bodySize + random.Int(2, 5), table.Fonts.Bold, false, bodySize * 0.5);
    const int above = twoPages ? random.Int(3, 5) : random.Int(0, 2);
    for (int p = 0; p < above; ++p) {
        const QString text = Paragraph(random, random.Int(1, 4));
        flow.Text(text, bodySize, body, random.Chance(0.5), bodySize * 0.6);
        result.Outside << text;
    }
    const int captionPlace = random.Int(0, 9); // 0-5 above, 6-7 below, 8-9 none
    const QString caption = Caption(random, random.Int(1, 12));
    const Font captionFont = random.Chance(0.6) ? table.Fonts.Bold : body;
    if (captionPlace <= 5) {
        flow.Text(caption, bodySize, captionFont, false, 2);
        result.Outside << caption;
    }
    flow.Skip(random.Real(2, 8));

    const TableGrid header = table.Rows.mid(0, table.HeaderRows);
    const TableGrid pool = table.Rows.mid(table.HeaderRows);
    const RowsLayout poolLayout = Layout(table, table.Rows);
    const double headerHeight =
        std::accumulate(poolLayout.Heights.begin(), poolLayout.Heights.begin() + table.HeaderRows, 0.0);
    // The body rows that fit below the cursor with room left for a note.
    auto fitting = [&](double top, qsizetype from, double reserve) {
        double y = top - headerHeight;
        qsizetype count = 0;
        while (from + count < pool.size() && y - poolLayout.Heights[table.HeaderRows + from + count] > PageBottom + reserve) {
            y -= poolLayout.Heights[table.HeaderRows + from + count];
            ++count;
        }
        return count;
    };
    const double reserve = 30;
    qsizetype firstCount = fitting(flow.Y(), 0, twoPages ? 0 : reserve);
    if (!twoPages)
        firstCount = std::min<qsizetype>(firstCount, pool.size());
    firstCount = std::max<qsizetype>(firstCount, std::min<qsizetype>(2, pool.size()));
    TableGrid firstRows = header + pool.mid(0, firstCount);
    double bottom = DrawRows(*page, table, firstRows, flow.Y());
    result.Truth << firstRows;
    result.HeaderRows << table.HeaderRows;

    if (twoPages) {
        Footer(*page, 1, body);
        page = &pdf.AddPage();
        flow.SetPage(page, PageTop);
        const bool repeatHeader = random.Chance(0.7);
        // No more rows than the second page holds above its footer.
        const qsizetype room =
            std::max<qsizetype>(1, fitting(PageTop + (repeatHeader ? 0.0 : headerHeight), firstCount, 0));
        const qsizetype rest = std::min({qsizetype(random.Int(2, 9)), pool.size() - firstCount, room});
        TableGrid secondRows = (repeatHeader ? header : TableGrid()) + pool.mid(firstCount, rest);
        Table second = table;
        if (!repeatHeader)
            second.HeaderRows = 0;
        bottom = DrawRows(*page, second, secondRows, PageTop);
        result.Truth << secondRows;
        result.HeaderRows << second.HeaderRows;
    }
    flow.SetY(bottom - random.Real(4, 10));
    if (captionPlace == 6 || captionPlace == 7) {
        flow.Text(caption, bodySize, captionFont, false, 2);
        result.Outside << caption;
    }
    if (random.Chance(0.5) && flow.Y() > PageBottom + 20) {
        const QString note = Note(random);
        flow.Text(note, std::max(7.0, bodySize - 2), body, false, bodySize * 0.6);
        result.Outside << note;
    }
    while (flow.Y() > PageBottom + 60 && random.Chance(0.6)) {
        const QString text = Paragraph(random, random.Int(1, 3));
        if (flow.Y() - flow.Height(text, bodySize, body, bodySize * 0.6) < PageBottom)
            break;
        flow.Text(text, bodySize, body, random.Chance(0.5), bodySize * 0.6);
        result.Outside << text;
    }
    if (twoColumnPage)
        FillColumn(random, other, bodySize, body, result.Outside);
    if (twoPages)
        Footer(*page, 2, body);

    bool wrapped = false;
    for (const QList<QStringList>& row : Layout(table, firstRows).Lines)
        for (const QStringList& lines : row)
            wrapped = wrapped || lines.size() > 1;
    if (wrapped)
        result.Features << QStringLiteral("wrapped");
    if (table.HeaderRows == 2)
        result.Features << QStringLiteral("two-row-header");
    if (twoColumnPage)
        result.Features << QStringLiteral("two-column-page");
    if (twoPages)
        result.Features << QStringLiteral("two-pages");
    if (table.Columns[0].Type == ColumnType::Label)
        result.Features << QStringLiteral("row-header");
    pdf.Save(result.Path);
    return result;
}

// A page without a table: a heading, paragraphs, a list with bullets or numbers, and now and then
// two columns of prose.
GeneratedTableCase MakeNoTableCase(Random& random, const QDir& folder, int index)
{
    GeneratedTableCase result;
    result.Kind = GeneratedTablePages::NoTableKind();
    result.Name = QStringLiteral("g%1-%2").arg(index, 4, 10, QChar(u'0')).arg(result.Kind);
    result.Path = folder.filePath(result.Name + QStringLiteral(".pdf"));
    const Family fonts = Families[random.Int(0, 2)];
    const double size = random.Int(18, 24) / 2.0;
    TestPdfWriter pdf;
    Page& page = pdf.AddPage();
    const bool twoColumns = random.Chance(0.3);
    Flow flow(&page, Margin, twoColumns ? HalfWidth : FullWidth, PageTop);
    flow.Text(Heading(random), size + 4, fonts.Bold, false, size * 0.5);
    const QString first = Paragraph(random, random.Int(2, 4));
    flow.Text(first, size, fonts.Regular, random.Chance(0.5), size * 0.6);
    result.Outside << first;
    const bool numbered = random.Chance(0.5);
    const int items = random.Int(3, 7);
    for (int i = 0; i < items; ++i) {
        const QString marker = numbered ? QStringLiteral("%1.").arg(i + 1) : QStringLiteral("-");
        page.Text(flow.Left(), flow.Y() - size, size, marker, fonts.Regular);
        Flow item(&page, flow.Left() + size * 1.8, flow.Width() - size * 1.8, flow.Y());
        const QString text = ProseSentence(random);
        item.Text(text, size, fonts.Regular, false, size * 0.3);
        flow.SetY(item.Y());
        result.Outside << text;
    }
    while (flow.Y() - flow.Height(QStringLiteral("x"), size, fonts.Regular) * 6 > PageBottom) {
        const QString text = Paragraph(random, random.Int(1, 3));
        if (flow.Y() - flow.Height(text, size, fonts.Regular, size * 0.6) < PageBottom)
            break;
        flow.Text(text, size, fonts.Regular, random.Chance(0.5), size * 0.6);
        result.Outside << text;
    }
    if (twoColumns) {
        Flow other(&page, Margin + HalfWidth + ColumnGap, HalfWidth, PageTop);
        FillColumn(random, other, size, fonts.Regular, result.Outside);
    }
    pdf.Save(result.Path);
    return result;
}

} // namespace

GeneratedTablePages::GeneratedTablePages(quint32 seed) : m_seed(seed) {}

QStringList GeneratedTablePages::Kinds()
{
    return KindNames;
}

QString GeneratedTablePages::NoTableKind()
{
    return QStringLiteral("no-table");
}

QList<GeneratedTableCase> GeneratedTablePages::Generate(const QDir& folder, int tables)
{
    Random random(m_seed);
    QList<GeneratedTableCase> cases;
    for (int i = 0; i < tables; ++i) {
        cases << MakeTableCase(random, folder, int(cases.size()), KindNames[i % KindNames.size()]);
        if (i % 10 == 9)
            cases << MakeNoTableCase(random, folder, int(cases.size()));
    }
    return cases;
}

} // namespace qzo::bench
