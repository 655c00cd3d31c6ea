/*
 * Carries a link within inline text: the visible text lives in the base class, the target and
 * accessible name here.
 */
#pragma once

#include "pdf/kvd/KvdInlineRun.h"

namespace qzo {

class KvdLinkRun final : public KvdInlineRun
{
public:
    KvdLinkRun(QString text, QString href, QString label)
        : KvdInlineRun(std::move(text)), Href(std::move(href)), Label(std::move(label))
    {
    }

    KvdInlineRunKind RunKind() const override { return KvdInlineRunKind::Link; }

    QString Href;  // the link target
    QString Label; // the accessible name
};

} // namespace qzo
