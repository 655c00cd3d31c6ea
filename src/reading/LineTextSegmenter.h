#pragma once

#include <QString>
#include <QStringList>

namespace qzo {

// Cuts a text into the segments of the Marquee line: one or more per source line, each at most
// 180 characters, with runs of white space reduced to single spaces.
class LineTextSegmenter
{
public:
    static constexpr int MaximumSegmentLength = 180;
    static constexpr int MaximumTokenLength = 48;

    // The segments of a text; a blank text gives the single empty segment.
    static QStringList SplitIntoSegments(const QString& text);
    // Line breaks become spaces, double spaces single ones (one pass), ends trimmed.
    static QString SanitizeText(const QString& text);
    static QStringList SplitLongSegment(const QString& line);
    // The segments that are not blank, joined with single spaces.
    static QString BuildDisplayText(const QStringList& segments);
};

} // namespace qzo
