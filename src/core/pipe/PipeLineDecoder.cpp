/*
 * Bytes come in through Feed and wait in m_head until TryChooseEncoding settles the encoding.
 * After that they pass through the stateful decoder into Split, which cuts the text into lines and
 * carries an unfinished line over to the next call in m_line. Finish settles whatever is still
 * open when the stream ends. Once m_overflowed is set, both calls return an empty list.
 */
#include "core/pipe/PipeLineDecoder.h"

#include <array>

namespace qzo {

namespace {

struct ByteOrderMark
{
    QByteArrayView bytes;
    QStringConverter::Encoding encoding;
};

// Longer marks first, so that FF FE 00 00 reads as UTF-32 and not as UTF-16.
const std::array<ByteOrderMark, 5>& ByteOrderMarks()
{
    static const std::array<ByteOrderMark, 5> marks{{
        {QByteArrayView("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE},
        {QByteArrayView("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE},
        {QByteArrayView("\xEF\xBB\xBF", 3), QStringConverter::Utf8},
        {QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE},
        {QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE},
    }};
    return marks;
}

} // namespace

PipeLineDecoder::PipeLineDecoder(qsizetype maxLineLength)
    : m_maxLineLength(maxLineLength)
{
}

QStringList PipeLineDecoder::Feed(QByteArrayView bytes)
{
    QStringList lines;
    if (m_overflowed)
        return lines;
    if (!m_decoder) {
        m_head.append(bytes);
        if (!TryChooseEncoding(false)) {
            return lines;
        }
        Split(QString(m_decoder->decode(m_head)), lines);
        m_head.clear();
        return lines;
    }
    Split(QString(m_decoder->decode(bytes)), lines);
    return lines;
}

QStringList PipeLineDecoder::Finish()
{
    QStringList lines;
    if (m_overflowed)
        return lines;
    if (!m_decoder) {
        // With true the choice cannot be put off, so m_decoder is set from here on. A stream of
        // just FF FE becomes UTF-16LE with no text.
        TryChooseEncoding(true);
        Split(QString(m_decoder->decode(m_head)), lines);
        m_head.clear();
    }
    // An unfinished character at the very end of the stream decodes to U+FFFD.
    if (m_decoder->HasPendingBytes()) {
        Split(QString(QChar::ReplacementCharacter), lines);
    }
    if (!m_line.isEmpty()) {
        lines.push_back(m_line);
        m_line.clear();
    }
    return lines;
}

bool PipeLineDecoder::TryChooseEncoding(bool endOfStream)
{
    const QByteArrayView head(m_head);
    if (!endOfStream) {
        for (const ByteOrderMark& mark : ByteOrderMarks()) {
            // After FF FE the four-byte mark FF FE 00 00 is still possible, so the choice waits; a
            // third byte 41 rules it out and UTF-16LE is taken. An empty head is a prefix of every
            // mark and waits too.
            if (mark.bytes.size() > head.size() && mark.bytes.startsWith(head)) {
                return false;  // could still become this mark
            }
        }
    }
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype markSize = 0;
    for (const ByteOrderMark& mark : ByteOrderMarks()) {
        if (head.startsWith(mark.bytes)) {
            encoding = mark.encoding;
            markSize = mark.bytes.size();
            break;
        }
    }
    // The mark is cut off by hand below, so the flag keeps the decoder from dropping a second
    // U+FEFF that follows it.
    m_decoder.emplace(encoding, QStringConverter::Flag::ConvertInitialBom);
    m_head.remove(0, markSize);
    return true;
}

void PipeLineDecoder::Split(QStringView text, QStringList& lines)
{
    for (const QChar ch : text) {
        // Finish can call Split again after its first call has overflowed.
        if (m_overflowed)
            return;
        if (m_skipLineFeed) {
            m_skipLineFeed = false;
            if (ch == u'\n') {
                continue;
            }
        }
        if (ch == u'\r' || ch == u'\n') {
            m_skipLineFeed = ch == u'\r';
            lines.push_back(m_line);
            m_line.clear();
            continue;
        }
        // Terminators are handled above, so a line of exactly the limit is accepted: with a limit
        // of 4, "abcd" and a line feed give a line, while "abcde" overflows. Lines completed
        // earlier in the same call are still returned.
        if (m_line.size() >= m_maxLineLength) {
            m_overflowed = true;
            m_line = QString();
            return;
        }
        m_line += ch;
    }
}

} // namespace qzo
