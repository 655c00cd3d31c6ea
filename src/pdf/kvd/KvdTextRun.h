/*
 * A run of plain text that adds only its kind to what KvdInlineRun holds.
 */
#pragma once

#include "pdf/kvd/KvdInlineRun.h"

namespace qzo {

class KvdTextRun final : public KvdInlineRun
{
public:
    explicit KvdTextRun(QString text = {}) : KvdInlineRun(std::move(text)) {}

    KvdInlineRunKind RunKind() const override { return KvdInlineRunKind::Text; }
};

} // namespace qzo
