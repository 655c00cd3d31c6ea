#pragma once

#include <QByteArray>
#include <QString>

namespace qzo {

// Writes one output file under a temporary name beside it and renames it into place, so a
// failed write never leaves a half-written file under the final name.
class PdfLexoraOutputFile
{
public:
    PdfLexoraOutputFile() = delete;

    // UTF-8 with a byte-order mark. Throws PdfLexoraOutputError.
    static void WriteText(const QString& path, const QString& text);
    // The bytes unchanged. Throws PdfLexoraOutputError.
    static void WriteBytes(const QString& path, const QByteArray& bytes);
};

} // namespace qzo
