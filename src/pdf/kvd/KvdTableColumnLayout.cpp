/*
 * Works out every cell's start column in one pass over the rows, carrying forward which columns
 * earlier row spans still cover. The results are fixed at construction, so later changes to the
 * rows are not seen.
 */
#include "pdf/kvd/KvdTableColumnLayout.h"

#include <algorithm>

namespace qzo {

KvdTableColumnLayout::KvdTableColumnLayout(const QList<KvdTableRow>& rows)
{
    while (m_headerRowCount < rows.size() && rows[m_headerRowCount].IsHeader)
        ++m_headerRowCount;
    const qsizetype headerRowCount = m_headerRowCount;
    // coveredUntil[c]: the first row at which column c is no longer covered from above.
    std::vector<qsizetype> coveredUntil;
    m_starts.reserve(std::size_t(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // Drops the head's coverage, so the first body row starts with all columns free.
        if (r == headerRowCount)
            coveredUntil.clear();
        const qsizetype groupEnd = r < headerRowCount ? headerRowCount : rows.size();
        std::vector<int>& starts = m_starts.emplace_back();
        starts.reserve(std::size_t(rows[r].Cells.size()));
        std::size_t column = 0;
        for (const KvdTableCell& cell : rows[r].Cells) {
            // If row 0 starts with a cell spanning two rows of the same group, coveredUntil[0] is
            // 2, so row 1's first cell lands in column 1.
            while (column < coveredUntil.size() && coveredUntil[column] > r)
                ++column;
            starts.push_back(int(column));
            const std::size_t span = std::size_t(std::max(1, cell.ColumnSpan));
            if (coveredUntil.size() < column + span)
                coveredUntil.resize(column + span, 0);
            // Takes the span as written, before it is cut at the group's end below.
            m_longestRowSpan = std::max(m_longestRowSpan, cell.RowSpan);
            const qsizetype until = std::min(groupEnd, r + std::max(1, cell.RowSpan));
            std::fill(coveredUntil.begin() + qsizetype(column), coveredUntil.begin() + qsizetype(column + span), until);
            column += span;
        }
        m_columnCount = std::max(m_columnCount, int(column));
    }
}

} // namespace qzo
