#pragma once

#include <QString>

#include <stdexcept>

namespace qzo {

// The one error the PDF parser raises: a file it cannot open or read, or a failure inside it.
class PdfParserError : public std::runtime_error
{
public:
    explicit PdfParserError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString Message() const { return QString::fromStdString(what()); }
};

} // namespace qzo
