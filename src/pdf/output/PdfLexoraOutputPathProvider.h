#pragma once

#include "pdf/output/IPdfLexoraOutputPathProvider.h"

#include <QtGlobal>

#include <functional>

namespace qzo {

// Names every converted document "lexora-<base name>-<path hash>-<UTC ticks>.html" in the folder
// "Temp/HTML" of the data folder, so that no conversion overwrites another.
class PdfLexoraOutputPathProvider final : public IPdfLexoraOutputPathProvider
{
public:
    // The current UTC time in ticks: 100-nanosecond units since the start of the year 1.
    using TicksClock = std::function<qint64()>;

    explicit PdfLexoraOutputPathProvider(QString dataDirectory, TicksClock clock = {});

    // Throws PdfLexoraOutputError when a folder cannot be created.
    QString CreateOutputFilePath(const QString& pdfPath, const QString& documentName) const override;
    // The base name comes from the document's name when it has one, the hash always from the path.
    QString BuildOutputFileName(const QString& pdfPath, const QString& documentName = {}) const;

    static QString SanitizeBaseName(const QString& pdfPath, const QString& documentName = {});
    static QString HashPath(const QString& pdfPath);
    static qint64 CurrentUtcTicks();

private:
    QString m_dataDirectory;
    TicksClock m_clock;
};

} // namespace qzo
