#pragma once

#include <QString>

namespace qzo {

class IPdfLexoraOutputPathProvider
{
public:
    virtual ~IPdfLexoraOutputPathProvider() = default;

    // The full path of a new HTML file for the PDF; its folder exists afterwards.
    virtual QString CreateOutputFilePath(const QString& pdfPath) const = 0;
};

} // namespace qzo
