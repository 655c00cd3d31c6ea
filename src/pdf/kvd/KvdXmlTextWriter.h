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
    static QString WriteDocument(const KvdXmlElement& root);
    static QString EscapeText(const QString& text);
    static QString EscapeAttribute(const QString& value);

private:
    static void WriteElement(QString& out, const KvdXmlElement& element, int depth, bool mixedContent);
};

} // namespace qzo
