/*
 * The dynamic type of an exception decides which kind of failure the user is told about. Parser
 * errors carry their own kind, which is translated one to one; other errors are recognised by
 * class, and what is left becomes Unknown.
 */
#include "pdf/convert/PdfLexoraConversionErrorClassifier.h"

#include "pdf/convert/PdfLexoraFileNotFoundError.h"
#include "pdf/parser/PdfParserError.h"

#include <new>
#include <stdexcept>

namespace qzo {

// Needs the original exception object, caught by reference: a copy made as std::exception loses
// its type and ends as Unknown.
PdfLexoraConversionErrorKind PdfLexoraConversionErrorClassifier::Classify(const std::exception& error)
{
    if (const auto* parser = dynamic_cast<const PdfParserError*>(&error)) {
        switch (parser->Kind()) {
        case PdfParserErrorKind::Unreadable:
            return PdfLexoraConversionErrorKind::Unreadable;
        case PdfParserErrorKind::Damaged:
            return PdfLexoraConversionErrorKind::Damaged;
        case PdfParserErrorKind::Protected:
            return PdfLexoraConversionErrorKind::Protected;
        case PdfParserErrorKind::TooLarge:
            return PdfLexoraConversionErrorKind::TooLarge;
        }
        // Reached only by a parser kind without a case above.
        return PdfLexoraConversionErrorKind::Unreadable;
    }
    if (dynamic_cast<const PdfLexoraFileNotFoundError*>(&error) != nullptr)
        return PdfLexoraConversionErrorKind::Unreadable;
    // Memory our own stages could not get, or a size past what a container can hold.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr || dynamic_cast<const std::length_error*>(&error) != nullptr)
        return PdfLexoraConversionErrorKind::TooLarge;
    return PdfLexoraConversionErrorKind::Unknown;
}

} // namespace qzo
