/*
 * A finished conversion is written out as plain text for reading. Build prints the file facts, has
 * AppendPage add each page in document order, and ends with the serialized XML of the document
 * model. Both append to one string that is passed along by reference, so the order of the calls is
 * the order of the report. Numbers and boxes go through FormatNumber and FormatBox, which gives
 * all sections the same notation. The only state is the serializer and the layout planner.
 */
#include "pdf/convert/PdfLexoraConversionDebugReportBuilder.h"

#include "pdf/kvd/KvdNumberFormatter.h"
#include "pdf/kvd/KvdXmlSerializer.h"
#include "pdf/output/PdfLexoraOutputWriter.h"

#include <cmath>
#include <stdexcept>

namespace qzo {
namespace {

const QString LineEnd = QStringLiteral("\r\n");

QString Flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The quotes make an empty text and spaces at either end visible. Quotes inside the text are
// copied as they are.
QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The width of the widest row, counted in spans rather than cells. A row with spans 2 and 1 and
// one covered cell gives 2 + 1 + 0 = 3. A row that has covered cells can come out narrower than
// the table, hence the maximum over the rows; a table without rows gives 0.
int ColumnCount(const PdfLexoraTable& table)
{
    int count = 0;
    for (const PdfLexoraTableRow& row : table.Rows()) {
        int sum = 0;
        for (const PdfLexoraTableCell& cell : row.Cells())
            sum += cell.IsCovered() ? 0 : cell.ColumnSpan();
        count = std::max(count, sum);
    }
    return count;
}

QString KindName(PdfLexoraPageLayoutElementKind kind)
{
    switch (kind) {
    case PdfLexoraPageLayoutElementKind::Text:
        return QStringLiteral("Text");
    case PdfLexoraPageLayoutElementKind::Table:
        return QStringLiteral("Table");
    case PdfLexoraPageLayoutElementKind::Image:
        return QStringLiteral("Image");
    }
    // A kind without a case above still shows up in the report, as its number.
    return QString::number(int(kind));
}

} // namespace

PdfLexoraConversionDebugReportBuilder::PdfLexoraConversionDebugReportBuilder(
    std::shared_ptr<const KvdXmlSerializer> kvdXmlSerializerInstance)
    : m_kvdXmlSerializer(std::move(kvdXmlSerializerInstance))
{
    // The member is tested, not the parameter, because the parameter was emptied by the move.
    if (!m_kvdXmlSerializer)
        throw std::invalid_argument("kvdXmlSerializerInstance");
}

// The time is a parameter, so a caller that passes a fixed one gets a repeatable heading.
QString PdfLexoraConversionDebugReportBuilder::Build(const QString& pdfPath, const QString& htmlPath,
                                                     const PdfLexoraDocument& document, const KvdDocument& kvdDocument,
                                                     const QDateTime& localNow) const
{
    QString report;
    auto line = [&report](const QString& text) { report += text + LineEnd; };
    line(QStringLiteral("PDF conversion debug report"));
    line(QStringLiteral("Generated: ") + localNow.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    line(QStringLiteral("Source: ") + pdfPath);
    line(QStringLiteral("Output HTML: ") + htmlPath);
    // The KVD path is not passed in but derived from the HTML path by the output writer's own
    // rule.
    line(QStringLiteral("Output KVD: ") + PdfLexoraOutputWriter::BuildKvdPath(htmlPath));
    line(QStringLiteral("Title: ") + document.Title);
    line(QStringLiteral("Language: ") + document.Language);
    line(QStringLiteral("Pages: ") + QString::number(document.Pages.size()));
    line({});
    line(QStringLiteral("Extracted PDF model"));
    line(QStringLiteral("==================="));
    for (const PdfLexoraPageContent& page : document.Pages)
        AppendPage(report, page);
    line({});
    line(QStringLiteral("KVD XML"));
    line(QStringLiteral("======="));
    // The XML goes in as one block; only the line end after it is added here.
    line(m_kvdXmlSerializer->Serialize(kvdDocument));
    return report;
}

// Prints the page's lines with their words, then images, tables and layout order. Each section
// heading is printed even when its list is empty, so a page that could not be read keeps the same
// shape. Numbers in square brackets count from 0, as the lists do.
void PdfLexoraConversionDebugReportBuilder::AppendPage(QString& report, const PdfLexoraPageContent& page) const
{
    auto line = [&report](const QString& text) { report += text + LineEnd; };
    line(QStringLiteral("Page ") + QString::number(page.PageNumber));
    line(QStringLiteral("  Size: width=") + FormatNumber(page.Width) + QStringLiteral(" height=")
         + FormatNumber(page.Height));
    line(QStringLiteral("  Lines: ") + QString::number(page.Lines.size()));
    line(QStringLiteral("  Images: ") + QString::number(page.Images.size()));
    line(QStringLiteral("  Tables: ") + QString::number(page.Tables.size()));
    if (!page.ReadError.isEmpty())
        line(QStringLiteral("  Unreadable: ") + page.ReadError);

    line(QStringLiteral("  Text lines"));
    for (std::size_t i = 0; i < page.Lines.size(); ++i) {
        // The lines, tables and layout elements are held by pointer and dereferenced without a
        // test, so the lists must not hold null entries.
        const PdfLexoraTextLine& textLine = *page.Lines[i];
        // Keeps the printed range from running backwards: a line with left 100 and right edge 0 is
        // shown as 100..100.
        const double right = std::max(textLine.Left(), textLine.RightEdge());
        // Texts from the document are joined with + after the arg calls have run. Passed through
        // arg, a text holding "%2" could be taken for a placeholder by the next call.
        line(QStringLiteral("    [%1] ").arg(i) + FormatBox(textLine.Left(), textLine.Top(), right, textLine.Bottom())
             + QStringLiteral(" h=") + FormatNumber(textLine.Height()) + QStringLiteral(" words=")
             + QString::number(textLine.WordCount()) + QStringLiteral(" size=") + FormatNumber(textLine.FontSize())
             + QStringLiteral(" bold=") + Flag(textLine.IsBold()) + QStringLiteral(" text=") + Quoted(textLine.Text()));
        for (std::size_t k = 0; k < textLine.Words().size(); ++k) {
            const PdfLexoraWord& word = textLine.Words()[k];
            // A word without a finite baseline gets the middle of its box: top 712 and bottom 700
            // give 706. The report does not mark such a value as derived.
            const double baseline = std::isfinite(word.BaselineY) ? word.BaselineY : (word.Top + word.Bottom) / 2.0;
            line(QStringLiteral("      word[%1] ").arg(k) + FormatBox(word.Left, word.Top, word.Right, word.Bottom)
                 + QStringLiteral(" size=") + FormatNumber(word.PointSize) + QStringLiteral(" baseline=")
                 + FormatNumber(baseline) + QStringLiteral(" source=") + QString::number(word.SourceIndex)
                 + QStringLiteral(" font=") + Quoted(word.FontName) + QStringLiteral(" bold=") + Flag(word.IsBold)
                 + QStringLiteral(" text=") + Quoted(word.Text));
        }
    }

    line(QStringLiteral("  Images"));
    for (std::size_t i = 0; i < page.Images.size(); ++i) {
        const PdfLexoraImage& image = page.Images[i];
        // Only the size of the image data is printed. The box is printed even with
        // positioned=false, so read the two together.
        line(QStringLiteral("    [%1] number=%2 mime=").arg(i).arg(image.Number) + image.MimeType
             + QStringLiteral(" bytes=") + QString::number(image.Data.size()) + QLatin1Char(' ')
             + FormatBox(image.Left, image.Top, image.Right, image.Bottom) + QStringLiteral(" positioned=")
             + Flag(image.HasPosition));
    }

    line(QStringLiteral("  Tables"));
    for (std::size_t i = 0; i < page.Tables.size(); ++i) {
        const PdfLexoraTable& table = *page.Tables[i];
        // Tables are numbered from 1 here, unlike the bracketed indexes. The columns are counted
        // in spans, so they can differ from the cell count of a row: one cell with colspan 3 gives
        // cells=1 but columns=3.
        line(QStringLiteral("    Table %1: lines %2-%3, rows=%4, columns=%5")
                 .arg(i + 1)
                 .arg(table.StartLineIndex())
                 .arg(table.EndLineIndex())
                 .arg(table.Rows().size())
                 .arg(ColumnCount(table)));
        for (std::size_t j = 0; j < table.Rows().size(); ++j) {
            const PdfLexoraTableRow& row = table.Rows()[j];
            line(QStringLiteral("      row[%1] header=").arg(j) + Flag(row.IsHeader()) + QStringLiteral(" cells=")
                 + QString::number(row.Cells().size()));
            // Covered cells are listed as well, marked by their flag, although ColumnCount leaves
            // them out.
            for (std::size_t k = 0; k < row.Cells().size(); ++k) {
                const PdfLexoraTableCell& cell = row.Cells()[k];
                line(QStringLiteral("        cell[%1] colspan=%2 rowspan=%3 covered=")
                         .arg(k)
                         .arg(cell.ColumnSpan())
                         .arg(cell.RowSpan())
                     + Flag(cell.IsCovered()) + QStringLiteral(" text=") + Quoted(cell.Text()));
            }
        }
    }

    line(QStringLiteral("  Layout order"));
    // The order is planned afresh from the page contents, not read back from the document model. A
    // change to the planner therefore shows here directly.
    const PdfLexoraPageLayoutElementList elements = m_planner.Plan(page);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const PdfLexoraPageLayoutElement& element = *elements[i];
        QString text = QStringLiteral("    [%1] kind=").arg(i) + KindName(element.Kind()) + QStringLiteral(" source=")
            + QString::number(element.SourceIndex()) + QLatin1Char(' ')
            + FormatBox(element.Left(), element.Top(), element.Right(), element.Bottom()) + QStringLiteral(" lines=")
            + QString::number(element.Lines().size());
        // Table and image are optional on an element, so their details are added only when the
        // pointer is set.
        if (element.Table()) {
            text += QStringLiteral(" rows=%1 columns=%2")
                        .arg(element.Table()->Rows().size())
                        .arg(ColumnCount(*element.Table()));
        }
        if (element.Image())
            text += QStringLiteral(" image=") + QString::number(element.Image()->Number);
        line(text);
    }
    line({});
}

QString PdfLexoraConversionDebugReportBuilder::FormatNumber(double value)
{
    // Tested before the formatter is called, so infinities and NaN never reach it.
    if (!std::isfinite(value))
        return QStringLiteral("n/a");
    return KvdNumberFormatter::FormatNumber(value);
}

// The arguments come as left, top, right, bottom, but the output pairs them by axis with bottom
// before top: (72, 712, 300, 700) gives "x=72..300 y=700..712". All four are doubles, so the
// compiler does not notice a swapped pair.
QString PdfLexoraConversionDebugReportBuilder::FormatBox(double left, double top, double right, double bottom)
{
    return QStringLiteral("x=") + FormatNumber(left) + QStringLiteral("..") + FormatNumber(right) + QStringLiteral(" y=")
        + FormatNumber(bottom) + QStringLiteral("..") + FormatNumber(top);
}

} // namespace qzo
