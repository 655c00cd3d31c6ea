#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace qzo {

// Turns the bytes of one pipe connection into text lines. A byte-order mark at the
// start selects UTF-8, UTF-16 or UTF-32 (either byte order) and is dropped; without
// one the bytes are UTF-8, and invalid sequences become U+FFFD. Lines end at CR, LF
// or CR LF, also when the terminator is split across two reads. A line that grows past the
// length limit before its terminator arrives ends the decoding: the decoder keeps no more of it.
class PipeLineDecoder
{
public:
    // Far beyond any command and any address a command carries.
    static constexpr qsizetype DefaultMaxLineLength = 64 * 1024;

    explicit PipeLineDecoder(qsizetype maxLineLength = DefaultMaxLineLength);

    // The lines completed by these bytes, terminators removed.
    QStringList Feed(QByteArrayView bytes);
    // End of the connection: the text after the last terminator as a last line, if any.
    QStringList Finish();
    // True once a line outgrew the limit; Feed and Finish then take nothing more.
    bool IsOverflowed() const { return m_overflowed; }

private:
    // A decoder that can tell whether it holds the start of an unfinished character.
    class Decoder : public QStringDecoder
    {
    public:
        using QStringDecoder::QStringDecoder;
        bool HasPendingBytes() const { return state.remainingChars != 0; }
    };

    bool TryChooseEncoding(bool endOfStream);
    void Split(QStringView text, QStringList& lines);

    qsizetype m_maxLineLength;
    bool m_overflowed = false;
    QByteArray m_head;  // bytes held back until the byte-order mark is known
    std::optional<Decoder> m_decoder;
    QString m_line;
    bool m_skipLineFeed = false;
};

} // namespace qzo
