#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <QString>

namespace qzo {

// Rates how much one text line looks like a heading, from 0 to 1, by its size, weight, the space
// around it, its length and its wording. Stateless.
class PdfLexoraHeadingClassifier
{
public:
    // previous and next (the next non-blank line) may be null. afterBreak: the line starts the
    // text or follows a blank line; followedByBreak: nothing non-blank follows or a blank line
    // comes right after it. h is the median line height of the text.
    double Score(const PdfLexoraTextLine& line, const PdfLexoraTextLine* previous, const PdfLexoraTextLine* next,
                 bool afterBreak, bool followedByBreak, double h) const;

    // Whether a text may be a heading at all: it has letters, is not sentence-like and is short
    // (at most 95 characters and 10 words).
    static bool CanBeHeadingText(const QString& text);

    static bool HasLetters(const QString& text);
    static bool IsSentenceLike(const QString& text);
    static bool StartsWithLowercase(const QString& text);
    static bool LooksLikeTitleCase(const QString& text);
    static bool LooksLikeAllCapsHeading(const QString& text);
    static bool LooksLikeNumberedHeading(const QString& text);
    static bool EndsLikeSentence(const QString& text);

private:
    static double ScorePositioned(const PdfLexoraTextLine& line, const PdfLexoraTextLine* previous,
                                  const PdfLexoraTextLine* next, bool afterBreak, double h);
    static double ScoreWithoutPosition(const PdfLexoraTextLine& line, bool afterBreak, bool followedByBreak);
};

} // namespace qzo
