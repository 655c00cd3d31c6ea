#pragma once

#include "pdf/kvd/KvdTableCell.h"

#include <QList>

namespace qzo {

// Cells in column order; grid positions covered by another cell's span have no cell.
struct KvdTableRow
{
    KvdTableRow() = default;
    KvdTableRow(QList<KvdTableCell> cells, bool isHeader) : Cells(std::move(cells)), IsHeader(isHeader) {}

    QList<KvdTableCell> Cells;
    bool IsHeader = false;
};

} // namespace qzo
