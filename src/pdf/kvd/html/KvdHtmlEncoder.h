#pragma once

#include <QString>

namespace qzo {

// HTML encoding of every text and attribute value taken from a document: & < > " and ' become
// entities, U+00A0 to U+00FF and characters outside the basic multilingual plane decimal numeric
// references; control characters and noncharacters are dropped and an unpaired surrogate becomes
// U+FFFD (KvdCharacterFilter).
class KvdHtmlEncoder
{
public:
    static QString Encode(const QString& text);

    // ` name="encoded value"`, with its leading space.
    static QString Attribute(const QString& name, const QString& value);
};

} // namespace qzo
