/*
 * Cuts text into lines, words and length-limited pieces by scanning UTF-16 units once from left to
 * right. The functions keep no state and return copies, so the results do not depend on the input
 * staying alive.
 */
#include "reading/ReadingTextSplitter.h"

namespace qzo {

QStringList ReadingTextSplitter::SplitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The rest is added even when empty, so "a\n" gives "a" and "", and an empty text gives one
    // empty line.
    lines.append(text.mid(start).toString());
    return lines;
}

QStringList ReadingTextSplitter::SplitAtWhiteSpace(QStringView text)
{
    QStringList pieces;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // The end counts as a space, which closes the last piece without reading past the text.
        const bool space = i == text.size() || text[i].isSpace();
        if (space && start >= 0) {
            pieces.append(text.mid(start, i - start).toString());
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return pieces;
}

QStringList ReadingTextSplitter::SplitOversizedToken(const QString& token, int maximumLength)
{
    // A limit of 1 could shrink a piece to zero at a surrogate pair, and the loop would never
    // advance.
    if (token.size() <= maximumLength || maximumLength < 2)
        return {token};
    QStringList pieces;
    qsizetype start = 0;
    while (start < token.size()) {
        qsizetype length = std::min<qsizetype>(maximumLength, token.size() - start);
        if (start + length < token.size() && token[start + length - 1].isHighSurrogate()
            && token[start + length].isLowSurrogate())
            --length;
        pieces.append(token.mid(start, length));
        start += length;
    }
    return pieces;
}

} // namespace qzo
