#pragma once

#include <QString>

namespace qzo {

// What a table's score asks of a cell's text. A cell's text is its words joined by spaces, and a
// space breaks tokens, is white space and no mark: a cell's facts add up from its words'.
struct PdfLexoraTableCellFacts
{
    bool Occupied = false;
    int Tokens = 0;
    int ValueLike = 0;
    bool PunctuationMark = false;

    static PdfLexoraTableCellFacts Of(const QString& text);
    void Add(const PdfLexoraTableCellFacts& word);
};

} // namespace qzo
