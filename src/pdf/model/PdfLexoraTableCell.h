#pragma once

#include <QString>

#include <algorithm>

namespace qzo {

// One grid position of a table row. A covered cell only fills a position that another cell's
// span covers; writers skip it.
class PdfLexoraTableCell
{
public:
    PdfLexoraTableCell(QString text, qint32 columnSpan, qint32 rowSpan, bool isCovered)
        : m_text(std::move(text))
        , m_columnSpan(std::max<qint32>(1, columnSpan))
        , m_rowSpan(std::max<qint32>(1, rowSpan))
        , m_isCovered(isCovered)
    {
    }

    const QString& Text() const { return m_text; }
    qint32 ColumnSpan() const { return m_columnSpan; }
    qint32 RowSpan() const { return m_rowSpan; }
    bool IsCovered() const { return m_isCovered; }

private:
    QString m_text;
    qint32 m_columnSpan;
    qint32 m_rowSpan;
    bool m_isCovered;
};

} // namespace qzo
