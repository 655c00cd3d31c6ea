/*
 * Holds a table as rows of cells with a caption and a description; its kind is fixed by the type,
 * while its public fields stay open to change after construction.
 */
#pragma once

#include "pdf/kvd/KvdBlock.h"
#include "pdf/kvd/KvdTableRow.h"

#include <QString>

namespace qzo {

class KvdTableBlock final : public KvdBlock
{
public:
    KvdTableBlock(QString caption, QString description, QList<KvdTableRow> rows)
        : Caption(std::move(caption)), Description(std::move(description)), Rows(std::move(rows))
    {
    }

    KvdBlockKind BlockKind() const override { return KvdBlockKind::Table; }

    QString Caption;
    QString Description;
    QList<KvdTableRow> Rows; // header rows come first, though nothing enforces it
};

} // namespace qzo
