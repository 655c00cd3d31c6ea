#pragma once

#include "pdf/kvd/KvdXmlElement.h"

#include <QString>

namespace qzo {

// Writes an element tree as an indented XML 1.0 document: the declaration with version "1.0" and
// encoding "utf-8", CR LF line breaks, two spaces per nesting level, and no line break or
// indentation inside an element once text has been written into it. Text is cleaned of characters
// XML does not allow and escaped.
class KvdXmlTextWriter
{
public:
    // A document in parts, for one too large to hold: the declaration, the root's start tag and
    // the root's children so far; then each further child of the root; then the root's end tag.
    // The root must hold only elements.
    static QString WriteDocumentStart(const KvdXmlElement& root);
    static QString WriteRootChild(const KvdXmlElement& child);
    static QString WriteDocumentEnd(const KvdXmlElement& root);
    static QString EscapeText(const QString& text);
    static QString EscapeAttribute(const QString& value);

private:
    static void WriteElement(QString& out, const KvdXmlElement& element, int depth, bool mixedContent);
};

} // namespace qzo
