/*
 * Stores images with distinct content as files and records the address under which the HTML page
 * refers to them. Two maps travel through the pages: source id to address, and content digest to
 * address, the second letting a repeated picture reuse an earlier file. A caller that goes page by
 * page must pass the same two maps and the same HTML path each time.
 */
#include "pdf/output/PdfKvdImageAssetWriter.h"

#include "pdf/convert/PdfLexoraImageKvdMapper.h"
#include "pdf/output/PdfLexoraOutputError.h"
#include "pdf/output/PdfLexoraOutputFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace qzo {

KvdImageSourceMap PdfKvdImageAssetWriter::WriteImages(const PdfLexoraDocument& document, const QString& htmlPath) const
{
    QHash<QString, QString> sources;
    QHash<QByteArray, QString> written;
    for (const PdfLexoraPageContent& page : document.Pages)
        WritePageImages(page, htmlPath, sources, written);
    return KvdImageSourceMap(sources);
}

void PdfKvdImageAssetWriter::WritePageImages(const PdfLexoraPageContent& page, const QString& htmlPath,
                                             QHash<QString, QString>& sources, QHash<QByteArray, QString>& written) const
{
    QString folder;
    for (const PdfLexoraImage& image : page.Images) {
        if (image.Data.isEmpty())
            continue;
        // The extension is part of the key: equal bytes marked .png and .jpg become two files,
        // each under its own extension.
        const QByteArray digest = QCryptographicHash::hash(image.Data, QCryptographicHash::Sha256)
                                  + image.FileExtension.toUtf8();
        const auto same = written.constFind(digest);
        if (same != written.constEnd()) {
            sources.insert(BuildImageSourceId(page.PageNumber, image.Number), *same);
            continue;
        }
        // Made at the first new image of this page; mkpath also succeeds when an earlier page has
        // created the folder.
        if (folder.isEmpty()) {
            folder = BuildImageFolderPath(htmlPath);
            if (!QDir().mkpath(folder))
                throw PdfLexoraOutputError(QStringLiteral("Could not create the folder %1.").arg(folder));
        }
        const QString fileName = BuildImageFileName(page.PageNumber, image);
        PdfLexoraOutputFile::WriteBytes(QDir(folder).filePath(fileName), image.Data);
        // For report.html, image 3 of page 2 with extension .png gets
        // report-assets/page-2-image-3.png.
        const QString address = QFileInfo(folder).fileName() + QLatin1Char('/') + fileName;
        sources.insert(BuildImageSourceId(page.PageNumber, image.Number), address);
        // Recorded only after the write succeeded, so no digest leads to a file that failed.
        written.insert(digest, address);
    }
}

QString PdfKvdImageAssetWriter::BuildImageFolderPath(const QString& htmlPath)
{
    const QFileInfo html(htmlPath);
    const QString folderName = html.completeBaseName() + QStringLiteral("-assets");
    // QFileInfo reports "." as the path of a bare file name; the empty parent keeps the folder
    // name free of that prefix.
    const QString parent = htmlPath.contains(QLatin1Char('/')) ? html.path() : QString();
    return parent.isEmpty() ? folderName : QDir(parent).filePath(folderName);
}

QString PdfKvdImageAssetWriter::BuildImageFileName(int pageNumber, const PdfLexoraImage& image)
{
    return QStringLiteral("page-") + QString::number(pageNumber) + QStringLiteral("-image-")
        + QString::number(image.Number) + image.FileExtension;
}

QString PdfKvdImageAssetWriter::BuildImageSourceId(int pageNumber, int imageNumber)
{
    return PdfLexoraImageKvdMapper::BuildImageSourceId(pageNumber, imageNumber);
}

} // namespace qzo
