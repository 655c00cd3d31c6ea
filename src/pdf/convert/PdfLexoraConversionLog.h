#pragma once

#include "pdf/convert/PdfLexoraConversionSummary.h"
#include "pdf/model/PdfLexoraDocument.h"

#include <QDateTime>
#include <QString>

namespace qzo {

// The conversion log "PdfConversion.log" in the local folder: a summary block per conversion and
// a failure record per failed download or conversion. UTF-8 with a byte-order mark at the start
// of a new file, CR LF line ends, only ever appended to. Writing it never fails the caller.
class PdfLexoraConversionLog
{
public:
    static inline const QString FileName = QStringLiteral("PdfConversion.log");

    explicit PdfLexoraConversionLog(QString localDirectory);

    QString FilePath() const;

    void AppendSummary(const QString& pdfPath, const QString& htmlPath, const PdfLexoraDocument& document) const;
    void AppendSummary(const QString& pdfPath, const QString& htmlPath, const PdfLexoraConversionSummary& summary) const;
    // stage is "download" or "conversion"; errorText the error's complete text form.
    void AppendFailure(const QString& stage, const QString& source, const QString& errorText) const;

    static QString BuildSummary(const QDateTime& utcNow, const QString& pdfPath, const QString& htmlPath,
                                const PdfLexoraDocument& document);
    static QString BuildSummary(const QDateTime& utcNow, const QString& pdfPath, const QString& htmlPath,
                                const PdfLexoraConversionSummary& summary);
    static QString BuildFailure(const QDateTime& utcNow, const QString& stage, const QString& source,
                                const QString& errorText);

private:
    void Append(const QString& block) const;

    QString m_localDirectory;
};

} // namespace qzo
