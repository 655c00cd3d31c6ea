/*
 * Makes page content for layout tests without a PDF, and reads generated PDFs back for tests of
 * the whole path. The text helpers build on each other: ProseLines chooses the words, TextLine
 * places them at a fixed width for each character, ColumnPage and ColumnLines stack such lines,
 * and Page sorts lines into a page. ReadingSequence flattens layout elements into strings that a
 * test can compare in order. The words come from a fixed list, so the same arguments give the same
 * lines each time.
 */
#include "layout/LayoutFixtures.h"

#include "pdf/extraction/PdfLexoraDocumentExtractor.h"
#include "pdf/layout/PdfLexoraPageLayoutPlanner.h"
#include "support/TestPdfWriter.h"

#include <QTemporaryDir>

#include <algorithm>

namespace qzo::test {

namespace {

// The literals are joined into one string, so the first two need their closing space; without it
// two words would become one. The list is built on the first call and then shared.
const QStringList& Vocabulary()
{
    static const QStringList words = QStringLiteral(
        "the reader follows each line of running text across the page and keeps the sense of "
        "every sentence while the columns carry on below with more words about reading and "
        "writing in plain language for people who find long pages hard to follow")
                                         .split(u' ');
    return words;
}

} // namespace

double TextRight(const QString& text, double left)
{
    return left + CharWidth * static_cast<double>(text.size());
}

// Words of a segment stand one character width apart: for "ab cd" at 50, ab ends at 50 + 2 widths
// and cd starts at 50 + 3 widths. The baseline equals the bottom, so letters have no part below
// it. The segments must hold at least one word, since the left edge starts from the first.
PdfLexoraTextLinePtr TextLine(const std::vector<Segment>& segments, double bottom, double height)
{
    std::vector<PdfLexoraWord> words;
    QStringList texts;
    qint32 sourceIndex = 0;
    for (const Segment& segment : segments) {
        double x = segment.Left;
        for (const QString& text : segment.Text.split(u' ', Qt::SkipEmptyParts)) {
            PdfLexoraWord word;
            word.Text = text;
            word.Left = x;
            word.Right = TextRight(text, x);
            word.Bottom = bottom;
            word.Top = bottom + height;
            word.BaselineY = bottom;
            word.PointSize = height;
            // Numbers follow the segments as passed, so they can differ from the left-to-right
            // order after the sort.
            word.SourceIndex = sourceIndex++;
            words.push_back(word);
            texts.append(text);
            x = word.Right + CharWidth;
        }
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    // The texts were gathered in segment order and are built again to match the sorted words.
    texts.clear();
    double left = words.front().Left;
    for (const PdfLexoraWord& word : words) {
        texts.append(word.Text);
        left = std::min(left, word.Left);
    }
    return std::make_shared<const PdfLexoraTextLine>(texts.join(u' '), words, left, bottom + height, bottom, height,
                                                     static_cast<qint32>(words.size()), false);
}

PdfLexoraTextLinePtr TextLine(const QString& text, double left, double bottom, double height)
{
    return TextLine(std::vector<Segment>{{text, left}}, bottom, height);
}

// Takes words in turn from the list, beginning at index seed and going round at the end. With
// maxChars 10 and seed 0 the first line is "the reader", exactly 10 characters; "follows" would
// make it 18, so that word opens the next line. The seed must not be negative, as it becomes an
// index.
QStringList ProseLines(int count, int maxChars, int seed)
{
    const QStringList& words = Vocabulary();
    QStringList lines;
    qsizetype next = seed % words.size();
    for (int i = 0; i < count; ++i) {
        QString line;
        while (true) {
            const QString& word = words.at(next);
            // The first word of a line is taken whatever its length, so a word longer than
            // maxChars cannot stall the loop.
            if (!line.isEmpty() && line.size() + 1 + word.size() > maxChars)
                break;
            if (!line.isEmpty())
                line.append(u' ');
            line.append(word);
            next = (next + 1) % words.size();
        }
        lines.append(line);
    }
    return lines;
}

QStringList NumberLines(int count, int values)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        QStringList cells;
        // Values grow by 37 per line and 11 per cell: the first line begins "1000.5 1011.5", the
        // second "1037.5 1048.5".
        for (int v = 0; v < values; ++v)
            cells.append(QString::number(1000 + 37 * i + 11 * v) + u".5"_qs);
        lines.append(cells.join(u' '));
    }
    return lines;
}

PdfLexoraTextLineList ColumnPage(const std::vector<double>& columnLefts, int rows, int maxChars, double top,
                                 double pitch)
{
    std::vector<QStringList> columns;
    // Seeds 0, 7, 14 and so on start the columns at different words, so mixed-up columns show in
    // the text.
    for (std::size_t c = 0; c < columnLefts.size(); ++c)
        columns.push_back(ProseLines(rows, maxChars, static_cast<int>(7 * c)));
    PdfLexoraTextLineList lines;
    for (int row = 0; row < rows; ++row) {
        std::vector<Segment> segments;
        for (std::size_t c = 0; c < columnLefts.size(); ++c)
            segments.push_back({columns[c].at(row), columnLefts[c]});
        // A row becomes a single line across all columns, whereas ColumnLines makes lines that
        // belong to one column.
        lines.push_back(TextLine(segments, top - pitch * row));
    }
    return lines;
}

QStringList Texts(const PdfLexoraTextLineList& lines)
{
    QStringList texts;
    for (const PdfLexoraTextLinePtr& line : lines)
        texts.append(line->Text());
    return texts;
}

PdfLexoraTablePtr Table(qint32 first, qint32 last)
{
    return PdfLexoraTable::Create({PdfLexoraTableRow({PdfLexoraTableCell(u"cell"_qs, 1, 1, false)}, false)}, first,
                                  last);
}

PdfLexoraTextLineList ColumnLines(double left, double firstBottom, int rows, int maxChars, int seed, double pitch)
{
    const QStringList texts = ProseLines(rows, maxChars, seed);
    PdfLexoraTextLineList lines;
    for (int row = 0; row < rows; ++row)
        lines.push_back(TextLine(texts.at(row), left, firstBottom - pitch * row));
    return lines;
}

PdfLexoraImage Image(qint32 number, double left, double bottom, double right, double top)
{
    PdfLexoraImage image;
    image.MimeType = u"image/png"_qs;
    image.FileExtension = u".png"_qs;
    image.Left = left;
    image.Right = right;
    image.Top = top;
    image.Bottom = bottom;
    image.Number = number;
    image.HasPosition = true;
    return image;
}

PdfLexoraPageContent Page(PdfLexoraTextLineList lines, double width)
{
    std::stable_sort(lines.begin(), lines.end(), [](const PdfLexoraTextLinePtr& a, const PdfLexoraTextLinePtr& b) {
        // Centres are compared exactly, because a tolerance would break the strict ordering that
        // the sort needs. Lines at equal height go from left to right.
        if (a->CenterY() != b->CenterY())
            return a->CenterY() > b->CenterY();
        return a->Left() < b->Left();
    });
    PdfLexoraPageContent page;
    page.Lines = std::move(lines);
    page.Width = width;
    page.Height = 842.0;
    page.PageNumber = 1;
    return page;
}

// Carries a kind and a place but no lines, table or image, whatever the kind. The edges are passed
// on in another order than they come in.
PdfLexoraPageLayoutElementPtr Box(double left, double bottom, double right, double top, qint32 sourceIndex,
                                  PdfLexoraPageLayoutElementKind kind)
{
    return std::make_shared<const PdfLexoraPageLayoutElement>(kind, PdfLexoraTextLineList{}, nullptr, std::nullopt,
                                                              left, right, top, bottom, sourceIndex, true);
}

QStringList ReadingSequence(const PdfLexoraPageLayoutElementList& elements)
{
    QStringList sequence;
    for (const PdfLexoraPageLayoutElementPtr& element : elements) {
        switch (element->Kind()) {
        case PdfLexoraPageLayoutElementKind::Text:
            sequence.append(Texts(element->Lines()));
            break;
        case PdfLexoraPageLayoutElementKind::Table:
            sequence.append(u"[table]"_qs);
            break;
        case PdfLexoraPageLayoutElementKind::Image:
            // An element without an image, such as one made by Box, shows as [image 0].
            sequence.append(u"[image %1]"_qs.arg(element->Image() ? element->Image()->Number : 0));
            break;
        }
    }
    return sequence;
}

std::vector<QStringList> ReadGeneratedPdf(const TestPdfWriter& pdf)
{
    // The directory is deleted on return, so the file has to be read before that; the result holds
    // just strings.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    // An empty result means that saving failed, so callers need to check the number of pages
    // before they use the first.
    if (!pdf.Save(path))
        return {};
    const PdfLexoraDocument document = PdfLexoraDocumentExtractor().Extract(path, QStringLiteral("en"));
    const PdfLexoraPageLayoutPlanner planner;
    std::vector<QStringList> pages;
    for (const PdfLexoraPageContent& page : document.Pages)
        pages.push_back(ReadingSequence(planner.Plan(page)));
    return pages;
}

} // namespace qzo::test
