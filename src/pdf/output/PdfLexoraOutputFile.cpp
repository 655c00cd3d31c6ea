/*
 * Writes whole files through QSaveFile, with text and raw bytes sharing one helper that puts a
 * prefix before the content.
 */
#include "pdf/output/PdfLexoraOutputFile.h"

#include "pdf/output/PdfLexoraOutputError.h"

#include <QSaveFile>

namespace qzo {
namespace {

void Write(const QString& path, const QByteArray& prefix, const QByteArray& bytes)
{
    QSaveFile file(path);
    // The chain stops at the first failing step, so commit runs only after both writes took all
    // their bytes.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(prefix) == prefix.size()
        && file.write(bytes) == bytes.size() && file.commit();
    if (!written)
        throw PdfLexoraOutputError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}

} // namespace

void PdfLexoraOutputFile::WriteText(const QString& path, const QString& text)
{
    Write(path, QByteArrayLiteral("\xEF\xBB\xBF"), text.toUtf8());
}

void PdfLexoraOutputFile::WriteBytes(const QString& path, const QByteArray& bytes)
{
    Write(path, {}, bytes);
}

} // namespace qzo
