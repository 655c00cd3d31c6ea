#include "pdf/model/PdfLexoraSourceName.h"

#include <QFileInfo>

namespace qzo {

QString PdfLexoraSourceName::BaseName(const QString& pdfPath, const QString& documentName)
{
    if (documentName.trimmed().isEmpty())
        return QFileInfo(pdfPath).completeBaseName();
    // Only a closing ".pdf" is taken off: the rest of a document's name may hold dots of its own
    // ("Rates 2.5 update").
    QString name = documentName.trimmed();
    if (name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

} // namespace qzo
