/*
 * Turns a document model into XML text in two stages: the Create methods build a tree of
 * KvdXmlElement, and KvdXmlTextWriter writes the tree out. Serialize joins the same parts that a
 * caller can fetch one at a time, which must be written in the order start, pages, end. Each
 * page's tree is built, written and dropped before the next, so no tree of the whole document
 * exists. Nothing is remembered between calls; data passes through arguments and return values.
 */
#include "pdf/kvd/KvdXmlSerializer.h"

#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/kvd/KvdImageBlock.h"
#include "pdf/kvd/KvdLinkRun.h"
#include "pdf/kvd/KvdListBlock.h"
#include "pdf/kvd/KvdNumberFormatter.h"
#include "pdf/kvd/KvdParagraphBlock.h"
#include "pdf/kvd/KvdTableBlock.h"
#include "pdf/kvd/KvdTextRun.h"
#include "pdf/kvd/KvdXmlTextWriter.h"
#include "pdf/kvd/html/KvdHtmlHeaderScopeResolver.h"

#include <stdexcept>

namespace qzo {

QString KvdXmlSerializer::Serialize(const KvdDocument& documentInstance) const
{
    QString text = SerializeStart(documentInstance);
    for (const KvdPage& page : documentInstance.Pages)
        text += SerializePage(page);
    return text + SerializeEnd();
}

QString KvdXmlSerializer::SerializeStart(const KvdDocument& document) const
{
    return KvdXmlTextWriter::WriteDocumentStart(CreateRoot(document));
}

QString KvdXmlSerializer::SerializePage(const KvdPage& page) const
{
    return KvdXmlTextWriter::WriteRootChild(CreatePageElement(page));
}

QString KvdXmlSerializer::SerializeEnd() const
{
    // The element is made only to carry the name for the end tag, so it has to be the same name
    // CreateRoot gives the start tag.
    return KvdXmlTextWriter::WriteDocumentEnd(KvdXmlElement(QStringLiteral("kvd-document")));
}

// The root with its title; the pages follow it one by one.
KvdXmlElement KvdXmlSerializer::CreateRoot(const KvdDocument& document)
{
    KvdXmlElement root(QStringLiteral("kvd-document"));
    root.SetAttribute(QStringLiteral("version"), QStringLiteral("1"));
    root.SetAttribute(QStringLiteral("language"), document.Language);

    // The title must be an element: WriteDocumentStart writes the root's element children and
    // passes over text nodes.
    KvdXmlElement title(QStringLiteral("title"));
    title.AddText(document.Title);
    root.AddElement(std::move(title));
    return root;
}

KvdXmlElement KvdXmlSerializer::CreatePageElement(const KvdPage& page)
{
    KvdXmlElement element(QStringLiteral("page"));
    element.SetAttribute(QStringLiteral("number"), QString::number(page.Number));
    element.SetAttribute(QStringLiteral("label"), page.Label);
    // A size that is zero, negative or not a number fails the test, so its attribute is left out;
    // the other size is still written.
    if (page.Width > 0)
        element.SetAttribute(QStringLiteral("width"), FormatNumber(page.Width));
    if (page.Height > 0)
        element.SetAttribute(QStringLiteral("height"), FormatNumber(page.Height));
    for (const auto& block : page.Blocks)
        element.AddElement(CreateBlockElement(block.get()));
    return element;
}

// The concrete type is found by trying one cast after another. A null block fails them all, as
// dynamic_cast of null gives null, and so reaches the throw at the end.
KvdXmlElement KvdXmlSerializer::CreateBlockElement(const KvdBlock* block)
{
    if (const auto* heading = dynamic_cast<const KvdHeadingBlock*>(block)) {
        KvdXmlElement element(QStringLiteral("heading"));
        element.SetAttribute(QStringLiteral("level"), QString::number(heading->Level));
        AddLayoutAttributes(element, heading->Layout.get());
        CreateInlineContent(element, heading->Runs);
        return element;
    }
    if (const auto* paragraph = dynamic_cast<const KvdParagraphBlock*>(block)) {
        KvdXmlElement element(QStringLiteral("paragraph"));
        AddLayoutAttributes(element, paragraph->Layout.get());
        CreateInlineContent(element, paragraph->Runs);
        return element;
    }
    if (const auto* list = dynamic_cast<const KvdListBlock*>(block)) {
        KvdXmlElement element = CreateListElement(*list);
        // Attributes and children are stored apart, so the layout can be added after the items and
        // still lands in the start tag.
        AddLayoutAttributes(element, list->Layout.get());
        return element;
    }
    if (const auto* image = dynamic_cast<const KvdImageBlock*>(block)) {
        KvdXmlElement element(QStringLiteral("image"));
        element.SetAttribute(QStringLiteral("source-id"), image->SourceId);
        element.SetAttribute(QStringLiteral("label"), image->Label);
        AddLayoutAttributes(element, image->Layout.get());
        // Alternative text goes in a child element, where its line breaks stay line breaks; in an
        // attribute they would become character references.
        KvdXmlElement alt(QStringLiteral("alt"));
        alt.AddText(image->Alt);
        element.AddElement(std::move(alt));
        return element;
    }
    if (const auto* table = dynamic_cast<const KvdTableBlock*>(block)) {
        KvdXmlElement element = CreateTableElement(*table);
        AddLayoutAttributes(element, table->Layout.get());
        return element;
    }
    throw std::runtime_error("Unsupported KVD block type.");
}

KvdXmlElement KvdXmlSerializer::CreateListElement(const KvdListBlock& list)
{
    KvdXmlElement element(QStringLiteral("list"));
    element.SetAttribute(QStringLiteral("kind"), list.Kind == KvdListKind::Ordered ? QStringLiteral("ordered")
                                                                                    : QStringLiteral("unordered"));
    static constexpr const char16_t* numberings[] = {u"decimal", u"lower-alpha", u"upper-alpha", u"lower-roman",
                                                     u"upper-roman"};
    // The enumerator's value is the index into the table, so the two must keep the same order.
    // Value 3 writes "lower-roman"; value 0 writes nothing, so a missing attribute on an ordered
    // list stands for "decimal". The upper bound keeps the index inside the table's five entries.
    const int numbering = int(list.NumberStyle);
    if (list.Kind == KvdListKind::Ordered && numbering > 0 && numbering < 5)
        element.SetAttribute(QStringLiteral("numbering"), QString::fromUtf16(numberings[numbering]));
    for (const KvdListItem& item : list.Items) {
        KvdXmlElement itemElement(QStringLiteral("item"));
        // The attribute appears only for an item that has a number; none is worked out for the
        // others.
        if (item.Value)
            itemElement.SetAttribute(QStringLiteral("value"), QString::number(*item.Value));
        CreateInlineContent(itemElement, item.Runs);
        element.AddElement(std::move(itemElement));
    }
    return element;
}

KvdXmlElement KvdXmlSerializer::CreateTableElement(const KvdTableBlock& table)
{
    KvdXmlElement element(QStringLiteral("table"));
    element.SetAttribute(QStringLiteral("caption"), table.Caption);
    element.SetAttribute(QStringLiteral("description"), table.Description);
    for (const KvdTableRow& row : table.Rows)
        element.AddElement(CreateTableRowElement(row));
    return element;
}

KvdXmlElement KvdXmlSerializer::CreateTableRowElement(const KvdTableRow& row)
{
    KvdXmlElement element(QStringLiteral("row"));
    element.SetAttribute(QStringLiteral("header"), row.IsHeader ? QStringLiteral("true") : QStringLiteral("false"));
    for (const KvdTableCell& cell : row.Cells)
        element.AddElement(CreateTableCellElement(cell));
    return element;
}

KvdXmlElement KvdXmlSerializer::CreateTableCellElement(const KvdTableCell& cell)
{
    KvdXmlElement element(cell.IsHeader ? QStringLiteral("header-cell") : QStringLiteral("cell"));
    element.SetAttribute(QStringLiteral("colspan"), QString::number(cell.ColumnSpan));
    element.SetAttribute(QStringLiteral("rowspan"), QString::number(cell.RowSpan));
    const QString scope = SerializeHeaderScope(cell.Scope);
    if (!scope.isEmpty())
        element.SetAttribute(QStringLiteral("scope"), scope);
    // The trimmed copy is only for the test; a label with visible characters is written with its
    // outer white space.
    if (!cell.Label.trimmed().isEmpty())
        element.SetAttribute(QStringLiteral("label"), cell.Label);
    element.AddText(cell.Text);
    return element;
}

void KvdXmlSerializer::AddLayoutAttributes(KvdXmlElement& element, const KvdBlockLayout* layout)
{
    // A block without a layout box gets none of the four attributes, rather than zeros that would
    // look like a real box.
    if (!layout)
        return;
    element.SetAttribute(QStringLiteral("left"), FormatNumber(layout->Left));
    element.SetAttribute(QStringLiteral("top"), FormatNumber(layout->Top));
    element.SetAttribute(QStringLiteral("right"), FormatNumber(layout->Right));
    element.SetAttribute(QStringLiteral("bottom"), FormatNumber(layout->Bottom));
}

QString KvdXmlSerializer::FormatNumber(double value)
{
    return KvdNumberFormatter::FormatNumber(value);
}

QString KvdXmlSerializer::SerializeHeaderScope(KvdTableHeaderScope scope)
{
    return KvdHtmlHeaderScopeResolver::Resolve(scope);
}

// Runs are added in list order as text nodes and link elements. For "See ", a link "here" and ".",
// a paragraph gets text, element, text, and the writer keeps all three on one line because text
// came first. Neighbouring runs are neither joined nor separated, so a space between them has to
// be in a run's text.
void KvdXmlSerializer::CreateInlineContent(KvdXmlElement& element, const KvdInlineRunList& runs)
{
    for (const auto& run : runs) {
        if (const auto* text = dynamic_cast<const KvdTextRun*>(run.get())) {
            element.AddText(text->Text);
        } else if (const auto* link = dynamic_cast<const KvdLinkRun*>(run.get())) {
            KvdXmlElement linkElement(QStringLiteral("link"));
            linkElement.SetAttribute(QStringLiteral("href"), link->Href);
            linkElement.SetAttribute(QStringLiteral("label"), link->Label);
            linkElement.AddText(link->Text);
            element.AddElement(std::move(linkElement));
        }
    }
}

} // namespace qzo
