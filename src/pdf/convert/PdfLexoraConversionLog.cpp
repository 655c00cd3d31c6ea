#include "pdf/convert/PdfLexoraConversionLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qzo {
namespace {

const QString LineEnd = QStringLiteral("\r\n");

struct Counts
{
    qint64 Lines = 0;
    qint64 Images = 0;
    qint64 RenderableImages = 0;
    qint64 Tables = 0;

    void Add(const Counts& other)
    {
        Lines += other.Lines;
        Images += other.Images;
        RenderableImages += other.RenderableImages;
        Tables += other.Tables;
    }

    QString Format() const
    {
        return QStringLiteral("Lines=%1 Images=%2 RenderableImages=%3 Tables=%4")
            .arg(Lines)
            .arg(Images)
            .arg(RenderableImages)
            .arg(Tables);
    }
};

Counts CountPage(const PdfLexoraPageContent& page)
{
    Counts counts;
    counts.Lines = qint64(page.Lines.size());
    counts.Images = qint64(page.Images.size());
    for (const PdfLexoraImage& image : page.Images)
        counts.RenderableImages += image.Data.isEmpty() ? 0 : 1;
    counts.Tables = qint64(page.Tables.size());
    return counts;
}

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

void PdfLexoraConversionLog::AppendFailure(const QString& stage, const QString& source, const QString& errorText) const
{
    try {
        Append(BuildFailure(QDateTime::currentDateTimeUtc(), stage, source, errorText));
    } catch (...) {
        // Logging must never replace the failure being recorded.
    }
}

QString PdfLexoraConversionLog::BuildSummary(const QDateTime& utcNow, const QString& pdfPath, const QString& htmlPath,
                                             const PdfLexoraDocument& document)
{
    const QFileInfo pdf(pdfPath);
    const QString bytes = pdf.exists() ? QString::number(pdf.size()) : QStringLiteral("missing");
    QString block = utcNow.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss'Z'")) + QStringLiteral(" Source=")
        + pdfPath + QStringLiteral(" Bytes=") + bytes + QStringLiteral(" Output=") + htmlPath + LineEnd;
    Counts total;
    QString pageLines;
    for (const PdfLexoraPageContent& page : document.Pages) {
        const Counts counts = CountPage(page);
        total.Add(counts);
        pageLines += QStringLiteral("  Page %1: ").arg(page.PageNumber) + counts.Format();
        if (!page.ReadError.isEmpty())
            pageLines += QStringLiteral(" Unreadable=") + QString(page.ReadError).replace(u'\r', u' ').replace(u'\n', u' ');
        pageLines += LineEnd;
    }
    block += QStringLiteral("Pages=%1 ").arg(qint64(document.Pages.size())) + total.Format() + LineEnd;
    return block + pageLines;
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
    const bool isNew = !file.exists() || file.size() == 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray bytes = block.toUtf8();
    if (isNew)
        bytes.prepend(QByteArrayLiteral("\xEF\xBB\xBF"));
    file.write(bytes);
}

} // namespace qzo
