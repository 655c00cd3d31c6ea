#pragma once

#include "pdf/kvd/KvdEnums.h"

#include <QString>

namespace qzo {

struct KvdTableCell
{
    // A span below 2 becomes 1.
    KvdTableCell(QString text = {}, int columnSpan = 1, int rowSpan = 1, bool isHeader = false,
                 KvdTableHeaderScope scope = KvdTableHeaderScope::None, QString label = {})
        : Text(std::move(text)),
          Label(std::move(label)),
          ColumnSpan(columnSpan < 2 ? 1 : columnSpan),
          RowSpan(rowSpan < 2 ? 1 : rowSpan),
          Scope(scope),
          IsHeader(isHeader)
    {
    }

    QString Text;  // links in it are detected when the HTML is written
    QString Label; // accessible label; empty when none
    int ColumnSpan = 1;
    int RowSpan = 1;
    KvdTableHeaderScope Scope = KvdTableHeaderScope::None;
    bool IsHeader = false;
};

} // namespace qzo
