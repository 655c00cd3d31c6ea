/*
 * Makes text and link runs by hand for the tests and writes run lists in a compact form for
 * comparison.
 */
#pragma once

#include "pdf/kvd/KvdInlineRun.h"
#include "pdf/kvd/KvdLinkRun.h"
#include "pdf/kvd/KvdTextRun.h"

#include <QString>

#include <memory>
#include <ostream>

// Stands in the global namespace, as QString does, because GoogleTest finds PrintTo by
// argument-dependent lookup. The quotes make blanks at the ends visible.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qzo::test {

inline std::shared_ptr<KvdInlineRun> Text(const QString& text)
{
    return std::make_shared<KvdTextRun>(text);
}

inline std::shared_ptr<KvdInlineRun> Link(const QString& text, const QString& href, const QString& label)
{
    return std::make_shared<KvdLinkRun>(text, href, label);
}

// Runs as one line: a text run as its text in quotes, a link as [text|href|label].
inline QString Describe(const KvdInlineRunList& runs)
{
    QString description;
    for (const auto& run : runs) {
        if (const auto* link = dynamic_cast<const KvdLinkRun*>(run.get()))
            description += u'[' + link->Text + u'|' + link->Href + u'|' + link->Label + u']';
        else
            description += u'"' + run->Text + u'"';
    }
    return description;
}

} // namespace qzo::test
