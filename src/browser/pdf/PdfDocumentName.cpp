/*
 * Picks a display name in two stages: raw header bytes are split into parameters and decoded to
 * text, or the address's path is decoded, and either text then goes through Clean. An empty
 * optional means "nothing usable" at each stage and lets the next source have its turn. Decoding
 * comes before cleaning, so escaped slashes and hidden characters are seen in their real form.
 */
#include "browser/pdf/PdfDocumentName.h"

#include <QList>

#include <algorithm>

namespace qzo {

namespace {

struct Parameter
{
    QByteArray Name;  // lower case
    QByteArray Value;  // unquoted
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The "name=value" parameters of the header, values unquoted; the disposition type and anything
// that is not a parameter are passed over.
QList<Parameter> Parameters(const QByteArray& header)
{
    // For "attachment; filename=\"a;b.pdf\"" the first round reads "attachment", meets ";" and
    // adds nothing. The second reads the name "filename" and the quoted value "a;b.pdf", whose
    // inner ";" does not end it.
    QList<Parameter> parameters;
    const qsizetype size = header.size();
    qsizetype at = 0;
    while (at < size) {
        while (at < size && (IsSpace(header[at]) || header[at] == ';'))
            ++at;
        const qsizetype nameStart = at;
        while (at < size && header[at] != '=' && header[at] != ';')
            ++at;
        const QByteArray name = header.mid(nameStart, at - nameStart).trimmed().toLower();
        // The ";" is left in place here, and the skipping loop at the top of the next round steps
        // over it.
        if (at >= size || header[at] == ';')
            continue;
        ++at;  // '='
        while (at < size && IsSpace(header[at]))
            ++at;
        QByteArray value;
        if (at < size && header[at] == '"') {
            for (++at; at < size && header[at] != '"'; ++at) {
                // A backslash makes the next byte literal, so an escaped quote does not end the
                // value. A backslash as the very last byte stands for itself.
                if (header[at] == '\\' && at + 1 < size)
                    ++at;
                value += header[at];
            }
            while (at < size && header[at] != ';')
                ++at;
        } else {
            const qsizetype valueStart = at;
            while (at < size && header[at] != ';')
                ++at;
            value = header.mid(valueStart, at - valueStart).trimmed();
        }
        parameters.append({name, value});
    }
    return parameters;
}

// The "charset'language'percent-encoded" form; UTF-8 and ISO-8859-1 are understood.
std::optional<QString> DecodeExtendedValue(const QByteArray& value)
{
    // The language between the two quotes is ignored. "UTF-8''na%C3%AFve.pdf" gives the bytes C3
    // AF for the one letter "ï", so percent-decoding must come before the charset is applied.
    const qsizetype first = value.indexOf('\'');
    const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
    if (second < 0)
        return std::nullopt;
    const QByteArray charset = value.left(first).trimmed().toLower();
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.mid(second + 1));
    if (charset == "utf-8")
        return QString::fromUtf8(bytes);
    if (charset == "iso-8859-1")
        return QString::fromLatin1(bytes);
    return std::nullopt;
}

// Servers send the plain form in UTF-8 or in Latin-1.
QString DecodePlainValue(const QByteArray& value)
{
    const QString utf8 = QString::fromUtf8(value);
    // A replacement character that the server did not send itself means the bytes were not valid
    // UTF-8. A lone E9 byte is such a case and is read as the Latin-1 "é".
    if (utf8.contains(QChar::ReplacementCharacter) && !value.contains("\xEF\xBF\xBD"))
        return QString::fromLatin1(value);
    return utf8;
}

// Format characters include the invisible marks that reverse text direction, which could make a
// name appear to end in another extension.
bool IsUnprintable(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Other_Surrogate:
        // A surrogate that is not part of a pair.
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<QString> PdfDocumentName::Choose(const QByteArray& contentDisposition, const QUrl& address)
{
    if (std::optional<QString> name = FromContentDisposition(contentDisposition))
        return name;
    return FromAddress(address);
}

std::optional<QString> PdfDocumentName::FromContentDisposition(const QByteArray& header)
{
    std::optional<QString> plain;
    std::optional<QString> extended;
    for (const Parameter& parameter : Parameters(header)) {
        // The first usable value of each form is kept. One that cannot be decoded or cleans to
        // nothing leaves its slot empty, so a later parameter or the other form can still supply
        // the name.
        if (parameter.Name == "filename*" && !extended) {
            if (const std::optional<QString> decoded = DecodeExtendedValue(parameter.Value))
                extended = Clean(*decoded);
        } else if (parameter.Name == "filename" && !plain) {
            plain = Clean(DecodePlainValue(parameter.Value));
        }
    }
    return extended ? extended : plain;
}

std::optional<QString> PdfDocumentName::FromAddress(const QUrl& address)
{
    // The path is decoded before it is split, so an escaped slash also separates: "a%2Fb.pdf"
    // gives "b.pdf". A path that ends in a slash gives no name.
    const QString path = address.path(QUrl::FullyDecoded);
    return Clean(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

std::optional<QString> PdfDocumentName::Clean(const QString& text)
{
    // With neither kind of slash both searches return -1, and the text is taken from position 0,
    // whole.
    const qsizetype folderEnd = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    const QString bare = text.mid(folderEnd + 1);
    QString name;
    name.reserve(bare.size());
    for (qsizetype i = 0; i < bare.size(); ++i) {
        const QChar c = bare[i];
        // A valid pair is judged as one code point and kept or dropped whole; the extra step over
        // its second half keeps that half from being taken for a lone surrogate.
        if (c.isHighSurrogate() && i + 1 < bare.size() && bare[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, bare[i + 1]);
            const QChar::Category category = QChar::category(code);
            if (category != QChar::Other_Format && category != QChar::Other_NotAssigned
                && category != QChar::Other_PrivateUse) {
                name += c;
                name += bare[i + 1];
            }
            ++i;
            continue;
        }
        if (IsUnprintable(c))
            continue;
        // Only spaces that passed the test above get here, such as a no-break space. A tab is a
        // control character and is already gone, so "a", tab, "b" becomes "ab".
        name += c.isSpace() ? QChar(QLatin1Char(' ')) : c;
    }
    name = name.simplified();
    // Tested after the removals, because those can reduce a longer text to "." or "..".
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return std::nullopt;
    if (name.size() > MaximumLength) {
        // Leaves 119 units and room for the ellipsis, 120 in all. If the cut splits a surrogate
        // pair, its orphaned first half goes too and the name is 119 long.
        name.truncate(MaximumLength - 1);
        if (name.back().isHighSurrogate())
            name.chop(1);
        name += QChar(0x2026);
    }
    return name;
}

} // namespace qzo
