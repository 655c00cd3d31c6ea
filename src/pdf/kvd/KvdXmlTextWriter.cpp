/*
 * Writes an element tree as text by walking it depth first and appending to one string. The pieces
 * from the three document methods fit together when joined in the order start, root children, end,
 * because each piece after the start begins with its own line break and none ends with one. Once
 * an element has had a text child, line breaks and indentation stop for the rest of it, since they
 * would become part of its text.
 */
#include "pdf/kvd/KvdXmlTextWriter.h"

#include "pdf/kvd/KvdCharacterFilter.h"

namespace qzo {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

void AppendIndentedLine(QString& out, int depth)
{
    out += LineBreak;
    out += QString(depth * 2, u' ');
}

const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");

void AppendStartTag(QString& out, const KvdXmlElement& element)
{
    out += u'<';
    out += element.Name();
    for (const auto& [name, value] : element.Attributes()) {
        out += u' ';
        out += name;
        out += QStringLiteral("=\"");
        out += KvdXmlTextWriter::EscapeAttribute(value);
        out += u'"';
    }
}

} // namespace

QString KvdXmlTextWriter::WriteDocumentStart(const KvdXmlElement& root)
{
    QString out = Declaration;
    AppendIndentedLine(out, 0);
    AppendStartTag(out, root);
    out += u'>';
    for (const auto& child : root.Children()) {
        if (child.Element)
            WriteElement(out, *child.Element, 1, false);
    }
    return out;
}

QString KvdXmlTextWriter::WriteRootChild(const KvdXmlElement& child)
{
    QString out;
    WriteElement(out, child, 1, false);
    return out;
}

QString KvdXmlTextWriter::WriteDocumentEnd(const KvdXmlElement& root)
{
    QString out;
    AppendIndentedLine(out, 0);
    out += QStringLiteral("</");
    out += root.Name();
    out += u'>';
    return out;
}

void KvdXmlTextWriter::WriteElement(QString& out, const KvdXmlElement& element, int depth, bool mixedContent)
{
    if (!mixedContent)
        AppendIndentedLine(out, depth);
    AppendStartTag(out, element);
    if (element.Children().empty()) {
        out += QStringLiteral(" />");
        return;
    }
    out += u'>';

    // Mixed content is inherited by the children and lasts until this element ends.
    bool mixed = mixedContent;
    // An element holding text, a link and text stays on one line: the first text sets mixed, so
    // the link is passed true and adds no line break. A link that comes before any text is still
    // put on its own line.
    for (const auto& child : element.Children()) {
        if (child.Element) {
            WriteElement(out, *child.Element, depth + 1, mixed);
        } else {
            out += EscapeText(child.Text);
            mixed = true;
        }
    }
    if (!mixed)
        AppendIndentedLine(out, depth);
    out += QStringLiteral("</");
    out += element.Name();
    out += u'>';
}

QString KvdXmlTextWriter::EscapeText(const QString& text)
{
    const QString cleaned = KvdCharacterFilter::Clean(text);
    QString escaped;
    escaped.reserve(cleaned.size());
    for (qsizetype i = 0; i < cleaned.size(); ++i) {
        const QChar c = cleaned.at(i);
        switch (c.unicode()) {
        case u'&': escaped += QStringLiteral("&amp;"); break;
        case u'<': escaped += QStringLiteral("&lt;"); break;
        case u'>': escaped += QStringLiteral("&gt;"); break;
        // A CR takes the LF after it along, so the pair gives one line break and not two; a lone
        // CR or a lone LF also becomes one CR LF.
        case u'\r':
            // Line breaks in text follow the file's CR LF line ends.
            if (i + 1 < cleaned.size() && cleaned.at(i + 1) == u'\n')
                ++i;
            escaped += LineBreak;
            break;
        case u'\n': escaped += LineBreak; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

QString KvdXmlTextWriter::EscapeAttribute(const QString& value)
{
    const QString cleaned = KvdCharacterFilter::Clean(value);
    QString escaped;
    escaped.reserve(cleaned.size());
    for (const QChar c : cleaned) {
        switch (c.unicode()) {
        case u'&': escaped += QStringLiteral("&amp;"); break;
        case u'<': escaped += QStringLiteral("&lt;"); break;
        case u'>': escaped += QStringLiteral("&gt;"); break;
        case u'"': escaped += QStringLiteral("&quot;"); break;
        // An XML reader turns a literal tab or line break in an attribute into a space, so these
        // are written as character references to survive reading.
        case u'\t': escaped += QStringLiteral("&#x9;"); break;
        case u'\n': escaped += QStringLiteral("&#xA;"); break;
        case u'\r': escaped += QStringLiteral("&#xD;"); break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

} // namespace qzo
