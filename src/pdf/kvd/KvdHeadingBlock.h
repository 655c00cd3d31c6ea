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
    // Height in points of the line the heading was read from; 0 when it had no position. Used to
    // keep heading levels in the order of their sizes across the document; never written.
    double SourceHeight = 0;
};

} // namespace qzo
