#pragma once

#include "pdf/kvd/KvdPage.h"

#include <QString>

namespace qzo {

// The document's title is shown as its own top heading; a document whose first heading says what
// its title says (letter case, compatibility forms of characters and runs of white space aside)
// would show it twice, so that heading is left out of the document model. Pages are given in
// document order; only the document's first heading is looked at.
class KvdTitleHeadingFilter
{
public:
    explicit KvdTitleHeadingFilter(QString title);

    // Removes the page's first heading when it is the document's first and repeats the title.
    void Apply(KvdPage& page);

private:
    QString m_title;
    bool m_firstHeadingSeen = false;
};

} // namespace qzo
