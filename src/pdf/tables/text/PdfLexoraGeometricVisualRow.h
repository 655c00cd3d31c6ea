#pragma once

#include "pdf/model/PdfLexoraWord.h"
#include "pdf/tables/text/PdfLexoraTableCellFacts.h"

#include <QString>

#include <vector>

namespace qzo {

// One visual row of a page's words (words sharing a baseline, across text lines), with what the
// many table windows over the page ask of its text and edges, measured once.
struct PdfLexoraGeometricVisualRow
{
    struct Word
    {
        qint32 LineIndex = 0;
        PdfLexoraWord Word;
        PdfLexoraTableCellFacts Facts;
    };
    using WordList = std::vector<Word>;

    // Orders the words left to right (stable) and measures the row.
    explicit PdfLexoraGeometricVisualRow(WordList words);

    // Whether the words follow each other at about one spacing (the widest space at most twice
    // the narrowest), as in a line of running text set ragged or justified, rather than with word
    // spaces inside cells and wider gutters between.
    bool HasEvenWordSpaces() const;

    WordList Words;
    QString Text;
    double CenterY = 0.0;
    double Top = 0.0;
    double Bottom = 0.0;
    qint32 StartLineIndex = 0;
    qint32 EndLineIndex = 0;
    int ValueLikeWordCount = 0;
    bool SentencePunctuation = false;
    // Sentence punctuation that a header row may not hold: as SentencePunctuation, except that a
    // short run closed by its only period (an abbreviated label such as a column's "No.") in a row
    // of several runs, at uneven spacing or with wide gutters between them, does not count.
    bool LabelSentencePunctuation = false;
    int TokenCount = 0;
    double ValueTokenShare = 0.0;
    double ProseTokenShare = 0.0;
    double TokenCharacters = 0.0;
    // The words' edges for the gutter tests: lefts ascending (as the words are ordered) and the
    // largest right edge among the words before each position, when every edge is finite.
    // Centres ascending, as a stable sort orders them.
    bool FiniteEdges = false;
    std::vector<double> Lefts;
    std::vector<double> RightsBefore;
    std::vector<double> Centres;
    // The left edges of the row's runs (words of a line a word space apart), ascending: a word
    // inside a run starts no cell, however well it lines up with the rows around.
    std::vector<double> RunLefts;
    double MinLeft = 0.0;
    double MaxRight = 0.0;
};

} // namespace qzo
