#pragma once

#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/PdfLexoraTableColumn.h"

namespace qzo {

// Whether a run of lines is records set in columns under a header of their own: a header line
// (or two or three) set apart from the lines below by weight or size, and below it channels of
// white space that run down the whole body and cut it into columns. Running prose never leaves
// such channels; prose set in two or three columns leaves one or two, with every column filled
// on nearly every line and to nearly its width. Records in three columns leave some columns empty
// while a wrapped cell beside them runs on, or hold short, ragged cells; records in two columns,
// which prose in two columns resembles most, do both.
class PdfLexoraRecordColumnGutters
{
public:
    PdfLexoraRecordColumnGutters() = delete;

    // The columns of the records the lines hold, left to right, parted in the middles of the
    // channels: two columns at least, none when they are no such records. A channel narrower
    // than the measure leaves two columns joined as one.
    static PdfLexoraTableColumnList FindColumns(const PdfLexoraTextLineList& region);
    // The columns of the records the lines hold, 0 when they are no such records.
    static int CountRecordColumns(const PdfLexoraTextLineList& region);
};

} // namespace qzo
