#pragma once

#include "pdf/kvd/KvdBlock.h"

#include <QString>

namespace qzo {

class KvdImageBlock final : public KvdBlock
{
public:
    KvdImageBlock(QString sourceId, QString label, QString alt, double width)
        : SourceId(std::move(sourceId)), Label(std::move(label)), Alt(std::move(alt)), Width(width)
    {
    }

    KvdBlockKind BlockKind() const override { return KvdBlockKind::Image; }

    QString SourceId; // page number ":" image number, the key of the written image file
    QString Label;
    QString Alt;      // preferred over Label by the HTML writer unless blank
    double Width = 0; // points
};

} // namespace qzo
