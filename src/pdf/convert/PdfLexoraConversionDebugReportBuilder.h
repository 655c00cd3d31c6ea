#pragma once

#include "pdf/kvd/KvdDocument.h"
#include "pdf/layout/PdfLexoraPageLayoutPlanner.h"
#include "pdf/model/PdfLexoraDocument.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace qzo {

class KvdXmlSerializer;

// The plain-text report of everything a conversion found: per page the lines with their words,
// the images, the tables with their cells and the reading order of the layout, then the XML of
// the document model.
class PdfLexoraConversionDebugReportBuilder
{
public:
    // Throws std::invalid_argument "kvdXmlSerializerInstance" without a serializer.
    explicit PdfLexoraConversionDebugReportBuilder(std::shared_ptr<const KvdXmlSerializer> kvdXmlSerializerInstance);

    QString Build(const QString& pdfPath, const QString& htmlPath, const PdfLexoraDocument& document,
                  const KvdDocument& kvdDocument, const QDateTime& localNow = QDateTime::currentDateTime()) const;

    // "n/a" for a value that is not finite, else the "0.###" form.
    static QString FormatNumber(double value);
    static QString FormatBox(double left, double top, double right, double bottom);

private:
    void AppendPage(QString& report, const PdfLexoraPageContent& page) const;

    std::shared_ptr<const KvdXmlSerializer> m_kvdXmlSerializer;
    PdfLexoraPageLayoutPlanner m_planner;
};

} // namespace qzo
