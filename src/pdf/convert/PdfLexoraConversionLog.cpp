/*
 * Conversion summaries and failures are turned into text blocks and appended to one log file. The
 * Append members stamp the current UTC time, let the static Build functions make the text, and
 * hand it to Append, which creates the folder and opens the file anew for each block. Exceptions
 * stop at the public Append members, and a folder or file that cannot be opened just drops the
 * block. The Build functions do not write anything, so the text can be had without a log file.
 */
#include "pdf/convert/PdfLexoraConversionLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qzo {
namespace {

const QString LineEnd = QStringLiteral("\r\n");

} // namespace

PdfLexoraConversionLog::PdfLexoraConversionLog(QString localDirectory)
    : m_localDirectory(std::move(localDirectory))
{
}

QString PdfLexoraConversionLog::FilePath() const
{
    return QDir(m_localDirectory).filePath(FileName);
}

void PdfLexoraConversionLog::AppendSummary(const QString& pdfPath, const QString& htmlPath,
                                           const PdfLexoraDocument& document) const
{
    try {
        Append(BuildSummary(QDateTime::currentDateTimeUtc(), pdfPath, htmlPath, document));
    } catch (...) {
        // The log never fails a conversion.
    }
}

void PdfLexoraConversionLog::AppendSummary(const QString& pdfPath, const QString& htmlPath,
                                           const PdfLexoraConversionSummary& summary) const
{
    try {
        Append(BuildSummary(QDateTime::currentDateTimeUtc(), pdfPath, htmlPath, summary));
    } catch (...) {
        // The log never fails a conversion.
    }
}

void PdfLexoraConversionLog::AppendFailure(const QString& stage, const QString& source, const QString& errorText) const
{
    try {
        Append(BuildFailure(QDateTime::currentDateTimeUtc(), stage, source, errorText));
    } catch (...) {
        // Logging must never replace the failure being recorded.
    }
}

// Tallies the pages first and then uses the other overload, so a whole document and a page-by-page
// conversion give the same block.
QString PdfLexoraConversionLog::BuildSummary(const QDateTime& utcNow, const QString& pdfPath, const QString& htmlPath,
                                             const PdfLexoraDocument& document)
{
    PdfLexoraConversionSummary summary;
    for (const PdfLexoraPageContent& page : document.Pages)
        summary.AddPage(page);
    return BuildSummary(utcNow, pdfPath, htmlPath, summary);
}

QString PdfLexoraConversionLog::BuildSummary(const QDateTime& utcNow, const QString& pdfPath, const QString& htmlPath,
                                             const PdfLexoraConversionSummary& summary)
{
    const QFileInfo pdf(pdfPath);
    // A file that is gone is logged as "missing", which keeps it apart from an empty file with 0
    // bytes. The size is read at the time of logging.
    const QString bytes = pdf.exists() ? QString::number(pdf.size()) : QStringLiteral("missing");
    // The conversion to UTC makes the literal Z true for a local time as well: 14:00:00 at two
    // hours ahead of UTC is written as 12:00:00Z.
    return utcNow.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss'Z'")) + QStringLiteral(" Source=") + pdfPath
        + QStringLiteral(" Bytes=") + bytes + QStringLiteral(" Output=") + htmlPath + LineEnd + summary.Format();
}

QString PdfLexoraConversionLog::BuildFailure(const QDateTime& utcNow, const QString& stage, const QString& source,
                                             const QString& errorText)
{
    const QDateTime utc = utcNow.toUTC();
    // Seven fractional digits: the clock has milliseconds, the rest are zeros.
    const QString time = utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("0000Z");
    return time + QStringLiteral(" Stage=") + stage + LineEnd + QStringLiteral("Source=") + source + LineEnd
        + errorText + LineEnd;
}

void PdfLexoraConversionLog::Append(const QString& block) const
{
    if (!QDir().mkpath(m_localDirectory))
        return;
    QFile file(FilePath());
    // Must be asked before open, which creates a missing file. A file that exists but is empty
    // counts as new too, so it also gets the mark.
    const bool isNew = !file.exists() || file.size() == 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray bytes = block.toUtf8();
    // The mark joins the first block in memory, so both go out in a single write.
    if (isNew)
        bytes.prepend(QByteArrayLiteral("\xEF\xBB\xBF"));
    file.write(bytes);
}

} // namespace qzo
