/*
 * Appends one block at a time to an HTML buffer, choosing the markup by the block's concrete type.
 * Headings, paragraphs and lists get their tags here and their text from the inline writer, while
 * images and tables are handed whole to their own writers. The heading counter is the one member
 * changed here from call to call, so blocks must be given in document order for the ids to follow
 * the headings.
 */
#include "pdf/kvd/html/KvdHtmlBlockWriter.h"

#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/kvd/KvdImageBlock.h"
#include "pdf/kvd/KvdListBlock.h"
#include "pdf/kvd/KvdParagraphBlock.h"
#include "pdf/kvd/KvdTableBlock.h"
#include "pdf/kvd/html/KvdHtmlElementNameResolver.h"
#include "pdf/kvd/html/KvdHtmlEncoder.h"
#include "pdf/kvd/html/KvdHtmlImageWriter.h"
#include "pdf/kvd/html/KvdHtmlInlineWriter.h"
#include "pdf/kvd/html/KvdHtmlTableWriter.h"

#include <stdexcept>

namespace qzo {

KvdHtmlBlockWriter::KvdHtmlBlockWriter()
    : KvdHtmlBlockWriter(std::make_shared<KvdHtmlInlineWriter>(), std::make_shared<KvdHtmlImageWriter>(),
                         std::make_shared<KvdHtmlTableWriter>())
{
}

KvdHtmlBlockWriter::KvdHtmlBlockWriter(std::shared_ptr<const KvdHtmlInlineWriter> inlineWriterInstance,
                                       std::shared_ptr<const KvdHtmlImageWriter> imageWriterInstance,
                                       std::shared_ptr<KvdHtmlTableWriter> tableWriterInstance)
    : m_inlineWriter(std::move(inlineWriterInstance)),
      m_imageWriter(std::move(imageWriterInstance)),
      m_tableWriter(std::move(tableWriterInstance))
{
    // The members are tested because the parameters have been moved from by now and are empty even
    // when a writer was given.
    if (!m_inlineWriter)
        throw std::invalid_argument("inlineWriterInstance");
    if (!m_imageWriter)
        throw std::invalid_argument("imageWriterInstance");
    if (!m_tableWriter)
        throw std::invalid_argument("tableWriterInstance");
}

void KvdHtmlBlockWriter::AppendBlock(QString& buffer, const KvdBlock* block, const KvdPage& page,
                                     const KvdImageSourceMap& imageSources)
{
    if (const auto* heading = dynamic_cast<const KvdHeadingBlock*>(block)) {
        // Counted before use and not reset here, so headings on later pages get new ids; a
        // separate writer for each page would repeat them.
        ++m_headingCounter;
        const QString tag = KvdHtmlElementNameResolver::ResolveHeading(heading->Level);
        buffer += QStringLiteral("        <") + tag;
        buffer += KvdHtmlEncoder::Attribute(QStringLiteral("id"),
                                            QStringLiteral("lexora-heading-") + QString::number(m_headingCounter));
        buffer += u'>';
        m_inlineWriter->AppendInlineRuns(buffer, heading->Runs);
        buffer += QStringLiteral("</") + tag + QStringLiteral(">\r\n");
    } else if (const auto* paragraph = dynamic_cast<const KvdParagraphBlock*>(block)) {
        buffer += QStringLiteral("        <p>");
        m_inlineWriter->AppendInlineRuns(buffer, paragraph->Runs);
        buffer += QStringLiteral("</p>\r\n");
    } else if (const auto* list = dynamic_cast<const KvdListBlock*>(block)) {
        AppendList(buffer, *list);
    } else if (const auto* image = dynamic_cast<const KvdImageBlock*>(block)) {
        m_imageWriter->AppendImage(buffer, *image, imageSources);
    } else if (const auto* table = dynamic_cast<const KvdTableBlock*>(block)) {
        m_tableWriter->AppendTable(buffer, *table, page);
    }
}

void KvdHtmlBlockWriter::AppendList(QString& buffer, const KvdListBlock& list) const
{
    const QString tag = KvdHtmlElementNameResolver::Resolve(
        list.Kind == KvdListKind::Ordered ? KvdHtmlElementName::OrderedList : KvdHtmlElementName::UnorderedList);
    const QString itemTag = KvdHtmlElementNameResolver::Resolve(KvdHtmlElementName::ListItem);

    buffer += QStringLiteral("        <") + tag;
    buffer += KvdHtmlEncoder::Attribute(QStringLiteral("aria-label"), BuildListAccessibleLabel(list));
    // An ordered list shows the numbers the page gives: its kind of numbering, its first number,
    // and the number of every item that does not follow the one before.
    const bool ordered = list.Kind == KvdListKind::Ordered;
    // The number a browser would give the next item by itself. With the values 3, 4, 7 the list
    // gets start "3"; the items 3 and 4 match and need nothing, then 7 differs from 5 and gets
    // value "7", and expected goes on to 8.
    int expected = 1;
    if (ordered) {
        const QString type = NumberingType(list.NumberStyle);
        if (!type.isEmpty())
            buffer += KvdHtmlEncoder::Attribute(QStringLiteral("type"), type);
        // HTML numbering starts at 1 anyway, so start is left out for a first number of 1. Setting
        // expected here also keeps the first item from repeating the number as its own value.
        if (!list.Items.isEmpty() && list.Items.front().Value && *list.Items.front().Value != 1) {
            expected = *list.Items.front().Value;
            buffer += KvdHtmlEncoder::Attribute(QStringLiteral("start"), QString::number(expected));
        }
    }
    buffer += QStringLiteral(">\r\n");
    for (const KvdListItem& item : list.Items) {
        buffer += QStringLiteral("          <") + itemTag;
        if (ordered && item.Value && *item.Value != expected)
            buffer += KvdHtmlEncoder::Attribute(QStringLiteral("value"), QString::number(*item.Value));
        // An item without a number keeps the running count: after 3 it is taken as 4, so a
        // following 5 needs no value attribute.
        if (ordered && item.Value)
            expected = *item.Value;
        ++expected;
        buffer += u'>';
        m_inlineWriter->AppendInlineRuns(buffer, item.Runs);
        buffer += QStringLiteral("</") + itemTag + QStringLiteral(">\r\n");
    }
    buffer += QStringLiteral("        </") + tag + QStringLiteral(">\r\n");
}

QString KvdHtmlBlockWriter::NumberingType(KvdListNumberStyle style)
{
    switch (style) {
    case KvdListNumberStyle::LowerAlpha:
        return QStringLiteral("a");
    case KvdListNumberStyle::UpperAlpha:
        return QStringLiteral("A");
    case KvdListNumberStyle::LowerRoman:
        return QStringLiteral("i");
    case KvdListNumberStyle::UpperRoman:
        return QStringLiteral("I");
    // An empty text makes AppendList leave out type, and the list then has HTML's default decimal
    // numbers.
    default:
        return {};
    }
}

QString KvdHtmlBlockWriter::BuildListAccessibleLabel(const KvdListBlock& list)
{
    return (list.Kind == KvdListKind::Ordered ? QStringLiteral("Ordered list") : QStringLiteral("Unordered list"))
           + QStringLiteral(" with ") + QString::number(list.Items.size()) + QStringLiteral(" items");
}

} // namespace qzo
