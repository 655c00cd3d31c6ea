#pragma once

#include <QString>

#include <stdexcept>

namespace qzo {

// What is wrong with a file, as far as the parser can tell.
enum class PdfParserErrorKind {
    Unreadable, // the file, or every page of it, could not be read
    Damaged,    // not a PDF the reader can make sense of, even after repair
    Protected,  // opening it needs a password
    TooLarge,   // reading it would pass a limit on memory or letters
};

// The one error the PDF parser raises: a file it cannot open or read, or a failure inside it.
class PdfParserError : public std::runtime_error
{
public:
    explicit PdfParserError(const QString& message, PdfParserErrorKind kind = PdfParserErrorKind::Unreadable)
        : std::runtime_error(message.toStdString())
        , m_kind(kind)
    {
    }

    QString Message() const { return QString::fromStdString(what()); }
    PdfParserErrorKind Kind() const { return m_kind; }

private:
    PdfParserErrorKind m_kind;
};

} // namespace qzo
