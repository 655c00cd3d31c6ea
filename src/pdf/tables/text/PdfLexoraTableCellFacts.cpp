/*
 * Turns a text into counts and flags through the text analyzer, and merges such results: counts
 * add up, while a flag once set stays set.
 */
#include "pdf/tables/text/PdfLexoraTableCellFacts.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"

namespace qzo {

PdfLexoraTableCellFacts PdfLexoraTableCellFacts::Of(const QString& text)
{
    using Analyzer = PdfLexoraTextStructureAnalyzer;
    const Analyzer::TokenCounts counts = Analyzer::CountTokens(text);
    return {!Analyzer::IsBlank(text), counts.Tokens, counts.ValueLike, Analyzer::HasSentencePunctuationMark(text)};
}

// A default-constructed object is a neutral start for the sums.
void PdfLexoraTableCellFacts::Add(const PdfLexoraTableCellFacts& word)
{
    Occupied = Occupied || word.Occupied;
    Tokens += word.Tokens;
    ValueLike += word.ValueLike;
    PunctuationMark = PunctuationMark || word.PunctuationMark;
}

} // namespace qzo
