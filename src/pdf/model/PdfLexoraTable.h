#pragma once

#include "pdf/model/PdfLexoraTableRow.h"

#include <memory>
#include <vector>

namespace qzo {

class PdfLexoraTable;

// Tables have no equality of their own: two tables are the same only when they are the same
// object, so they travel as shared immutable objects.
using PdfLexoraTablePtr = std::shared_ptr<const PdfLexoraTable>;
using PdfLexoraTableList = std::vector<PdfLexoraTablePtr>;

// A table of one page. StartLineIndex..EndLineIndex (inclusive) index the page's line list: the
// lines the table replaces in the reading flow. A framed table took its cells from the words
// inside its rulings: its rows are final, and no text line around it, or beside it on the same
// line of the page, is a row or a header of it.
class PdfLexoraTable
{
public:
    PdfLexoraTable(std::vector<PdfLexoraTableRow> rows, qint32 startLineIndex, qint32 endLineIndex,
                   bool framed = false)
        : m_rows(std::move(rows))
        , m_startLineIndex(startLineIndex)
        , m_endLineIndex(endLineIndex)
        , m_framed(framed)
    {
    }

    static PdfLexoraTablePtr Create(std::vector<PdfLexoraTableRow> rows, qint32 startLineIndex,
                                    qint32 endLineIndex, bool framed = false)
    {
        return std::make_shared<const PdfLexoraTable>(std::move(rows), startLineIndex, endLineIndex, framed);
    }

    const std::vector<PdfLexoraTableRow>& Rows() const { return m_rows; }
    qint32 StartLineIndex() const { return m_startLineIndex; }
    qint32 EndLineIndex() const { return m_endLineIndex; }
    bool IsFramed() const { return m_framed; }

private:
    std::vector<PdfLexoraTableRow> m_rows;
    qint32 m_startLineIndex;
    qint32 m_endLineIndex;
    bool m_framed = false;
};

} // namespace qzo
