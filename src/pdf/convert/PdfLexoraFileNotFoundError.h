#pragma once

#include <QString>

#include <stdexcept>

namespace qzo {

// The PDF file to convert does not exist.
class PdfLexoraFileNotFoundError : public std::runtime_error
{
public:
    PdfLexoraFileNotFoundError(const QString& message, QString path)
        : std::runtime_error(message.toStdString())
        , m_path(std::move(path))
    {
    }

    const QString& Path() const { return m_path; }

private:
    QString m_path;
};

} // namespace qzo
