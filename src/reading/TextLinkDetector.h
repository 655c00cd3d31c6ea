#pragma once

#include "core/models/ReadingTextLink.h"

#include <QList>
#include <QString>

namespace qzo {

// A link as the selectable text draws and hit-tests it.
struct LinkRange
{
    QString Url;
    int Start = 0;   // UTF-16 index into the text
    int Length = 0;

    bool operator==(const LinkRange&) const = default;
};

// The links of a reading text: the ranges the page supplied, then web addresses found in the text
// that do not overlap a link already found.
class TextLinkDetector
{
public:
    static QList<LinkRange> UpdateDetectedLinks(const QString& text, const QList<ReadingTextLink>& explicitLinks);
    // White space, then trailing ".,;:!?)]}" trimmed off.
    static QString TrimUrl(const QString& candidate);
    // "www." addresses get "https://" in front.
    static QString NormalizeUrl(const QString& url);
    static bool HasOverlappingLink(const QList<LinkRange>& links, int start, int length);
};

} // namespace qzo
