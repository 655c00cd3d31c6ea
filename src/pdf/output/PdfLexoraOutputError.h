#pragma once

#include <QString>

#include <stdexcept>

namespace qzo {

// A folder or file of the conversion output that could not be created or written.
class PdfLexoraOutputError : public std::runtime_error
{
public:
    explicit PdfLexoraOutputError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

} // namespace qzo
