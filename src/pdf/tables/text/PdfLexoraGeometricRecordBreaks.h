#pragma once

#include "pdf/tables/text/PdfLexoraGeometricRowRecord.h"
#include "pdf/tables/text/PdfLexoraGeometricVisualRow.h"

#include <span>

namespace qzo {

// Where a geometric table's body starts a new record, beyond its words' own shape: the signs that
// the cells of a row start on its first line and that values do not wrap.
class PdfLexoraGeometricRecordBreaks
{
public:
    using Record = PdfLexoraGeometricRowRecord;
    using Slice = Record::Slice;

    PdfLexoraGeometricRecordBreaks() = delete;

    // The smallest baseline step between neighbouring rows (over half a line height): the pitch
    // of the lines of a wrapped cell. Infinite when there is none.
    static double FindLinePitch(std::span<const PdfLexoraGeometricVisualRow> rows, double height);
    // The cells of a row start on its first line, so a cell that goes on fills the line above:
    // a row that sets words under a cell of the record that had ended above it starts a record of
    // its own, when it does so under two cells or stands further below than the line pitch.
    static bool RestartsEndedCells(const Record& record, const Slice& slice, double pitch, double height);
    // Whether a column holds nothing but values both in the record and in the slice below it:
    // values are not wrapped, so the slice's value is another record's. (A wrapped text may go on
    // in a line that holds a number alone.)
    static bool StacksValues(const Record& record, const Slice& lower);
};

} // namespace qzo
