#pragma once

#include "pdf/kvd/KvdInlineRun.h"

#include <QString>

namespace qzo {

// Splits a text into plain runs and link runs: every web or e-mail address becomes a link with a
// usable target and an accessible name, and punctuation that merely ends the sentence stays outside.
class KvdInlineRunBuilder
{
public:
    // Never empty: a text without addresses (or the empty text) gives one text run.
    KvdInlineRunList Build(const QString& text) const;

    // The link target of an address: mailto: for e-mail, the scheme in lower case, https:// when none.
    static QString BuildHref(const QString& address);

    static bool IsTrailingLinkPunctuation(QChar c);
};

} // namespace qzo
