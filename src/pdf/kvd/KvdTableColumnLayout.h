#pragma once

#include "pdf/kvd/KvdTableRow.h"

#include <QList>

#include <vector>

namespace qzo {

// The grid column each written cell of a table starts at. A row holds no cell for positions that
// a cell of an earlier row covers with its row span, so a cell's column is the first position
// left free, as an HTML table places it. The leading header rows form the table's head; row spans
// end at the border between the head and the body (an HTML row group).
class KvdTableColumnLayout
{
public:
    explicit KvdTableColumnLayout(const QList<KvdTableRow>& rows);

    int StartColumn(qsizetype row, qsizetype cell) const { return m_starts[std::size_t(row)][std::size_t(cell)]; }
    int ColumnCount() const { return m_columnCount; }
    int HeaderRowCount() const { return m_headerRowCount; }
    // The most rows one cell spans (1 without row spans).
    int LongestRowSpan() const { return m_longestRowSpan; }

private:
    std::vector<std::vector<int>> m_starts;
    int m_columnCount = 0;
    int m_headerRowCount = 0;
    int m_longestRowSpan = 1;
};

} // namespace qzo
