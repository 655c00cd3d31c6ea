#pragma once

#include "pdf/tables/text/PdfLexoraGeometricVisualRow.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace qzo {

// One logical record of a geometric table's body: the visual rows (slices) it takes in, each with
// the columns its words fall in, and the group label that heads it, if any.
struct PdfLexoraGeometricRowRecord
{
    struct Slice
    {
        const PdfLexoraGeometricVisualRow* Row = nullptr;
        std::vector<int> WordColumns; // each word's column, or -1
        std::vector<int> Columns;     // the occupied columns, ascending
    };

    std::vector<Slice> Slices;
    std::shared_ptr<const PdfLexoraGeometricRowRecord> GroupLabel;

    // The occupied columns of all slices, ascending (in `storage` unless one slice has them).
    const std::vector<int>& OccupiedColumnIndexes(std::vector<int>& storage) const;
    int ValueLikeWordCount() const;
    int WordCount() const;
    QString Text() const;
    qint32 StartLineIndex() const;
    qint32 EndLineIndex() const;
};

} // namespace qzo
