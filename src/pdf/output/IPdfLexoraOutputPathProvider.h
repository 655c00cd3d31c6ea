#pragma once

#include <QString>

namespace qzo {

class IPdfLexoraOutputPathProvider
{
public:
    virtual ~IPdfLexoraOutputPathProvider() = default;

    // The full path of a new HTML file for the PDF, named after the document's name when it has
    // one (see PdfLexoraSourceName), else after the PDF file; its folder exists afterwards.
    virtual QString CreateOutputFilePath(const QString& pdfPath, const QString& documentName) const = 0;
};

} // namespace qzo
