/*
 * Appends JSON tokens to a caller's text, leaving commas, colons and brackets to the caller.
 * Strings are escaped one UTF-16 unit at a time: NeedsEscape picks the units, and AppendString
 * gives them a short escape or passes them to AppendUnicodeEscape.
 */
#include "core/json/JsonTextWriter.h"

#include "core/json/JsonContractError.h"

#include <charconv>
#include <cmath>

namespace qzo {

namespace {

bool NeedsEscape(char16_t unit)
{
    if (unit < 0x20 || unit >= 0x7F) {
        return true;
    }
    switch (unit) {
    case u'"':
    case u'&':
    case u'\'':
    case u'+':
    case u'<':
    case u'>':
    case u'\\':
    case u'`':
        return true;
    default:
        return false;
    }
}

void AppendUnicodeEscape(QString& out, char16_t unit)
{
    static constexpr char16_t Hex[] = u"0123456789ABCDEF";
    out += u"\\u";
    out += QChar(Hex[(unit >> 12) & 0xF]);
    out += QChar(Hex[(unit >> 8) & 0xF]);
    out += QChar(Hex[(unit >> 4) & 0xF]);
    out += QChar(Hex[unit & 0xF]);
}

} // namespace

void JsonTextWriter::AppendString(QString& out, QStringView text)
{
    // Room for the text and its two quotation marks; escapes can need up to six units each, and
    // then the text grows further.
    out.reserve(out.size() + text.size() + 2);
    out += u'"';
    // UTF-16 code units one by one: a character outside the basic plane becomes the
    // escapes of its two surrogates, and a lone surrogate is escaped like any other.
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (!NeedsEscape(unit)) {
            out += ch;
            continue;
        }
        switch (unit) {
        case u'\b': out += u"\\b"; break;
        case u'\t': out += u"\\t"; break;
        case u'\n': out += u"\\n"; break;
        case u'\f': out += u"\\f"; break;
        case u'\r': out += u"\\r"; break;
        case u'\\': out += u"\\\\"; break;
        default: AppendUnicodeEscape(out, unit); break;
        }
    }
    out += u'"';
}

void JsonTextWriter::AppendInt(QString& out, int value)
{
    out += QString::number(value);
}

void JsonTextWriter::AppendBool(QString& out, bool value)
{
    out += value ? u"true" : u"false";
}

void JsonTextWriter::AppendDouble(QString& out, double value)
{
    if (!std::isfinite(value)) {
        throw JsonContractError("JSON cannot hold NaN or an infinite number");
    }
    char buffer[32];
    // to_chars ignores the locale and gives the shortest text that reads back as the same double,
    // at most 24 characters. It adds no terminator, so the length is passed on. 1.0 is written as
    // 1, which the double contract reads back from a whole number.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out += QLatin1String(buffer, result.ptr - buffer);
}

void JsonTextWriter::AppendNull(QString& out)
{
    out += u"null";
}

} // namespace qzo
