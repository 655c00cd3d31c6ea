#pragma once

#include <exception>

namespace qzo {

// What went wrong with a conversion, in the terms the user is told.
enum class PdfLexoraConversionErrorKind {
    Unknown,    // anything else: the output could not be written, the view failed, ...
    Unreadable, // the file, or every page of it, could not be read (a missing file too)
    Damaged,    // the file is no PDF the reader can make sense of
    Protected,  // the file needs a password
    TooLarge,   // the file passes a limit on memory or letters
};

// Sorts the error a conversion ended with into the kind of failure the user is shown.
class PdfLexoraConversionErrorClassifier
{
public:
    static PdfLexoraConversionErrorKind Classify(const std::exception& error);
};

} // namespace qzo
