#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <vector>

namespace qzo {

// Turns a group of words into one text line.
class PdfLexoraTextLineFactory
{
public:
    PdfLexoraTextLineFactory() = delete;

    // Non-blank words ordered by Left then SourceIndex; a line without position when none is left.
    static PdfLexoraTextLinePtr Create(const std::vector<PdfLexoraWord>& words);
    // A copy of the line with another text; the word count follows the new text.
    static PdfLexoraTextLinePtr WithText(const PdfLexoraTextLine& line, const QString& text);
    static double Median(const std::vector<double>& values);
};

} // namespace qzo
