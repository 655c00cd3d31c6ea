#pragma once

#include "pdf/kvd/KvdBlock.h"
#include "pdf/kvd/KvdInlineRun.h"

#include <QString>

namespace qzo {

class KvdParagraphBlock final : public KvdBlock
{
public:
    KvdParagraphBlock(QString text, KvdInlineRunList runs) : Text(std::move(text)), Runs(std::move(runs)) {}

    KvdBlockKind BlockKind() const override { return KvdBlockKind::Paragraph; }

    QString Text; // the plain text the runs were built from; writers use the runs
    KvdInlineRunList Runs;
};

} // namespace qzo
