/*
 * Makes text fit for HTML content and double-quoted attribute values. It first passes the text
 * through the character filter, then replaces special characters in one pass over the result.
 */
#include "pdf/kvd/html/KvdHtmlEncoder.h"

#include "pdf/kvd/KvdCharacterFilter.h"

namespace qzo {

// Call this exactly once per text: encoding "&lt;" again gives "&amp;lt;", which would show up as
// markup text.
QString KvdHtmlEncoder::Encode(const QString& text)
{
    const QString cleaned = KvdCharacterFilter::Clean(text);
    QString encoded;
    encoded.reserve(cleaned.size());
    for (qsizetype i = 0; i < cleaned.size(); ++i) {
        const QChar c = cleaned.at(i);
        if (c.isHighSurrogate()) {
            // The filter leaves only paired surrogates.
            const char32_t codePoint = QChar::surrogateToUcs4(c, cleaned.at(i + 1));
            // U+1F600 arrives as D83D DE00 and leaves as "&#128512;". The extra step of i skips
            // the low half, which would otherwise be written a second time.
            encoded += QStringLiteral("&#%1;").arg(static_cast<uint>(codePoint));
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case u'&': encoded += QStringLiteral("&amp;"); break;
        case u'<': encoded += QStringLiteral("&lt;"); break;
        case u'>': encoded += QStringLiteral("&gt;"); break;
        case u'"': encoded += QStringLiteral("&quot;"); break;
        case u'\'': encoded += QStringLiteral("&#39;"); break;
        default:
            if (c.unicode() >= 0xA0 && c.unicode() <= 0xFF)
                encoded += QStringLiteral("&#%1;").arg(c.unicode());
            else
                encoded += c;
            break;
        }
    }
    return encoded;
}

// Only the value is encoded, so the name must be a valid attribute name already.
QString KvdHtmlEncoder::Attribute(const QString& name, const QString& value)
{
    return u' ' + name + QStringLiteral("=\"") + Encode(value) + u'"';
}

} // namespace qzo
