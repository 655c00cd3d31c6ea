/*
 * Turns a text into short pieces for a single line: it is cut at line breaks, each line is
 * cleaned, blank ones are dropped, and the rest is packed word by word up to a length limit. The
 * result has at least one element, even for blank text.
 */
#include "reading/LineTextSegmenter.h"

#include "reading/ReadingTextSplitter.h"

namespace qzo {

QStringList LineTextSegmenter::SplitIntoSegments(const QString& text)
{
    QStringList segments;
    for (const QString& line : ReadingTextSplitter::SplitLines(text)) {
        const QString cleaned = SanitizeText(line);
        if (cleaned.trimmed().isEmpty())
            continue;
        segments.append(SplitLongSegment(cleaned));
    }
    if (segments.isEmpty())
        segments.append(SanitizeText(text));
    return segments;
}

QString LineTextSegmenter::SanitizeText(const QString& text)
{
    QString cleaned = text;
    // Goes first so that a Windows line break becomes one space; replacing its two characters
    // separately would give two.
    cleaned.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    cleaned.replace(u'\n', u' ');
    cleaned.replace(u'\r', u' ');
    cleaned.replace(QStringLiteral("  "), QStringLiteral(" "));  // one left-to-right pass
    return cleaned.trimmed();
}

QStringList LineTextSegmenter::SplitLongSegment(const QString& line)
{
    QStringList segments;
    QStringList chunks;
    qsizetype length = 0;
    const auto yield = [&] {
        segments.append(chunks.join(u' '));
        chunks.clear();
        length = 0;
    };
    for (const QString& piece : ReadingTextSplitter::SplitAtWhiteSpace(line)) {
        for (const QString& chunk : ReadingTextSplitter::SplitOversizedToken(piece, MaximumTokenLength)) {
            // Counts the joining space as well. At length 175 a chunk of 4 adds 5 and just fits at
            // 180; a chunk of 5 would reach 181, so the segment is closed and the chunk begins the
            // next one.
            const qsizetype added = chunks.isEmpty() ? chunk.size() : chunk.size() + 1;
            if (!chunks.isEmpty() && length + added > MaximumSegmentLength) {
                yield();
                chunks.append(chunk);
                length = chunk.size();
                continue;
            }
            chunks.append(chunk);
            length += added;
        }
    }
    if (!chunks.isEmpty())
        yield();
    return segments;
}

QString LineTextSegmenter::BuildDisplayText(const QStringList& segments)
{
    QStringList shown;
    for (const QString& segment : segments) {
        if (!segment.trimmed().isEmpty())
            shown.append(segment);
    }
    return shown.join(u' ');
}

} // namespace qzo
