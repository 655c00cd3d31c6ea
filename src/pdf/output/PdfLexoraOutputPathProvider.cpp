/*
 * Builds the path of a new HTML file and makes sure its folder exists. CreateOutputFilePath
 * creates the folders from the data folder downwards, then BuildOutputFileName joins a cleaned
 * base name, a short hash of the PDF path and a clock reading. The hash tells apart PDFs that
 * share a name, and the clock tells apart runs on the same PDF at different ticks.
 */
#include "pdf/output/PdfLexoraOutputPathProvider.h"

#include "pdf/model/PdfLexoraSourceName.h"
#include "pdf/output/PdfLexoraOutputError.h"

#include <QCryptographicHash>
#include <QDir>

#include <chrono>

namespace qzo {
namespace {

constexpr qsizetype MaximumBaseNameLength = 48;
// Ticks from the start of the year 1 to the Unix epoch.
constexpr qint64 UnixEpochTicks = 621355968000000000LL;

bool IsNameCharacter(QChar character)
{
    switch (character.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
        return true;
    default:
        return false;
    }
}

// The end is trimmed in either case, the start only on request; a text of hyphens alone becomes
// empty.
QString TrimHyphens(const QString& text, bool atStart)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (atStart && start < end && text[start] == QLatin1Char('-'))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char('-'))
        --end;
    return text.mid(start, end - start);
}

void EnsureFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw PdfLexoraOutputError(QStringLiteral("Could not create the folder %1.").arg(path));
}

} // namespace

// An empty clock is replaced by the system clock, so m_clock can be called without a check.
PdfLexoraOutputPathProvider::PdfLexoraOutputPathProvider(QString dataDirectory, TicksClock clock)
    : m_dataDirectory(std::move(dataDirectory))
    , m_clock(clock ? std::move(clock) : TicksClock(&PdfLexoraOutputPathProvider::CurrentUtcTicks))
{
}

QString PdfLexoraOutputPathProvider::CreateOutputFilePath(const QString& pdfPath, const QString& documentName) const
{
    EnsureFolder(m_dataDirectory);
    const QString temp = QDir(m_dataDirectory).filePath(QStringLiteral("Temp"));
    EnsureFolder(temp);
    const QString html = QDir(temp).filePath(QStringLiteral("HTML"));
    EnsureFolder(html);
    return QDir(html).filePath(BuildOutputFileName(pdfPath, documentName));
}

QString PdfLexoraOutputPathProvider::BuildOutputFileName(const QString& pdfPath, const QString& documentName) const
{
    return QStringLiteral("lexora-") + SanitizeBaseName(pdfPath, documentName) + QLatin1Char('-') + HashPath(pdfPath)
        + QLatin1Char('-') + QString::number(m_clock()) + QStringLiteral(".html");
}

QString PdfLexoraOutputPathProvider::SanitizeBaseName(const QString& pdfPath, const QString& documentName)
{
    // Only letters and digits of the name are kept: whatever the name holds, it cannot lead the
    // file out of its folder.
    QString name = PdfLexoraSourceName::BaseName(pdfPath, documentName);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("document");
    // Characters are replaced one for one and inner runs stay: "Q1 (final)" becomes "Q1--final-",
    // then "Q1--final" after trimming.
    for (QChar& character : name) {
        if (!IsNameCharacter(character))
            character = QLatin1Char('-');
    }
    name = TrimHyphens(name, true);
    // Reached by a name without letters or digits: "***" becomes "---" and then nothing.
    if (name.isEmpty())
        return QStringLiteral("document");
    // The cut can leave hyphens at the new end. The start is already trimmed, so the result still
    // begins with a letter or digit and cannot be empty.
    if (name.size() > MaximumBaseNameLength)
        name = TrimHyphens(name.left(MaximumBaseNameLength), false);
    return name;
}

QString PdfLexoraOutputPathProvider::HashPath(const QString& pdfPath)
{
    const QByteArray hash = QCryptographicHash::hash(pdfPath.toUtf8(), QCryptographicHash::Sha256);
    // Twelve hex digits show the first 6 bytes of the digest.
    return QString::fromLatin1(hash.toHex().left(12));
}

qint64 PdfLexoraOutputPathProvider::CurrentUtcTicks()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // One second after the epoch adds 10,000,000 ticks.
    return UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

} // namespace qzo
