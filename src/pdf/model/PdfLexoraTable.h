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
// lines the table replaces in the reading flow.
class PdfLexoraTable
{
public:
    PdfLexoraTable(std::vector<PdfLexoraTableRow> rows, qint32 startLineIndex, qint32 endLineIndex)
        : m_rows(std::move(rows))
        , m_startLineIndex(startLineIndex)
        , m_endLineIndex(endLineIndex)
    {
    }

    static PdfLexoraTablePtr Create(std::vector<PdfLexoraTableRow> rows, qint32 startLineIndex,
                                    qint32 endLineIndex)
    {
        return std::make_shared<const PdfLexoraTable>(std::move(rows), startLineIndex, endLineIndex);
    }

    const std::vector<PdfLexoraTableRow>& Rows() const { return m_rows; }
    qint32 StartLineIndex() const { return m_startLineIndex; }
    qint32 EndLineIndex() const { return m_endLineIndex; }

private:
    std::vector<PdfLexoraTableRow> m_rows;
    qint32 m_startLineIndex;
    qint32 m_endLineIndex;
};

} // namespace qzo
