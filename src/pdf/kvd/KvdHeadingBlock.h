#pragma once

#include "pdf/kvd/KvdBlock.h"
#include "pdf/kvd/KvdInlineRun.h"

#include <QString>

namespace qzo {

class KvdHeadingBlock final : public KvdBlock
{
public:
    // The level is clamped into 1..6.
    KvdHeadingBlock(int level, QString text, KvdInlineRunList runs);

    KvdBlockKind BlockKind() const override { return KvdBlockKind::Heading; }

    int Level = 1;
    QString Text; // the plain text the runs were built from; writers use the runs
    KvdInlineRunList Runs;
};

} // namespace qzo
