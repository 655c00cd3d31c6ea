#pragma once

#include "pdf/kvd/KvdInlineRun.h"

#include <QString>

namespace qzo {

class KvdHtmlInlineWriter
{
public:
    // Text runs as encoded text, link runs as a elements, one after the other. A link whose target
    // is not an http, https or mailto address is written as its plain text: a document must never
    // carry a script or local-file link.
    void AppendInlineRuns(QString& buffer, const KvdInlineRunList& runs) const;

    static bool IsSafeHref(const QString& href);
};

} // namespace qzo
