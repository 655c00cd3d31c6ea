#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

namespace qzo {

// Whether a line found above a table can be a header line of it: its words must line up with
// the table's columns. The line is cut into runs where its words stand apart by more than its
// height (the gap between two column headers); a run of three words or more that reaches over a
// gap between the columns of the body lines (an x range none of their words covers) is a caption
// or a line of prose, not a header: a header over two columns is one or two words, centred. So is
// such a run that starts left of every body word (at the text's margin, where captions and prose
// start) and ends in a gap between columns or past the last column.
//
// A header line may hold abbreviations ("Ref.", "Order no."), whose full stops would read as the
// punctuation of a sentence: the line reads as a sentence only while its words run on, not when
// it falls into three runs or more (one per column at least).
class PdfLexoraHeaderLineFit
{
public:
    static bool LinesUpWithColumns(const PdfLexoraTextLine& line, const PdfLexoraTextLineList& bodyLines);
    static bool ReadsAsSentence(const PdfLexoraTextLine& line);
};

} // namespace qzo
