/*
 * Produces the HTML page, the XML file and the image folder of a conversion, either in one go or
 * through a session. Write works from a complete document, while Begin hands the same
 * collaborators to a PdfLexoraOutputSession that is fed page by page. Both get the HTML path from
 * the path provider, derive the other paths from it, and guard the shared renderer with one mutex.
 * RemoveOutput uses the same derived paths to clear away a failed run of either kind.
 */
#include "pdf/output/PdfLexoraOutputWriter.h"

#include "pdf/kvd/KvdXmlSerializer.h"
#include "pdf/kvd/html/KvdHtmlRenderer.h"
#include "pdf/output/PdfKvdImageAssetWriter.h"
#include "pdf/output/PdfLexoraOutputFile.h"
#include "pdf/output/PdfLexoraOutputSession.h"
#include "pdf/output/PdfLexoraOutputPathProvider.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace qzo {

PdfLexoraOutputWriter::PdfLexoraOutputWriter(const QString& dataDirectory)
    : PdfLexoraOutputWriter(std::make_shared<PdfLexoraOutputPathProvider>(dataDirectory),
                            std::make_shared<KvdXmlSerializer>(), std::make_shared<PdfKvdImageAssetWriter>(),
                            std::make_shared<KvdHtmlRenderer>())
{
}

PdfLexoraOutputWriter::PdfLexoraOutputWriter(
    std::shared_ptr<const IPdfLexoraOutputPathProvider> outputPathProviderInstance,
    std::shared_ptr<const KvdXmlSerializer> kvdXmlSerializerInstance,
    std::shared_ptr<const PdfKvdImageAssetWriter> imageAssetWriterInstance,
    std::shared_ptr<KvdHtmlRenderer> htmlRendererInstance)
    : m_outputPathProvider(std::move(outputPathProviderInstance))
    , m_kvdXmlSerializer(std::move(kvdXmlSerializerInstance))
    , m_imageAssetWriter(std::move(imageAssetWriterInstance))
    , m_htmlRenderer(std::move(htmlRendererInstance))
{
    // The members are tested because the parameters are empty after the move.
    if (!m_outputPathProvider)
        throw std::invalid_argument("outputPathProviderInstance");
    if (!m_kvdXmlSerializer)
        throw std::invalid_argument("kvdXmlSerializerInstance");
    if (!m_imageAssetWriter)
        throw std::invalid_argument("imageAssetWriterInstance");
    if (!m_htmlRenderer)
        throw std::invalid_argument("htmlRendererInstance");
}

PdfLexoraOutputWriter::~PdfLexoraOutputWriter() = default;

QString PdfLexoraOutputWriter::Write(const QString& pdfPath, const PdfLexoraDocument& document,
                                     const KvdDocument& kvdDocument, const QString& documentName) const
{
    // Stays outside the try block: if it throws, there is no path to clean up.
    const QString htmlPath = m_outputPathProvider->CreateOutputFilePath(pdfPath, documentName);
    try {
        PdfLexoraOutputFile::WriteText(BuildKvdPath(htmlPath), m_kvdXmlSerializer->Serialize(kvdDocument));
        const KvdImageSourceMap sources = m_imageAssetWriter->WriteImages(document, htmlPath);
        QString html;
        {
            // Held for the render alone. An open session from Begin keeps this mutex until it
            // finishes or is destroyed, so the thread that holds one must not call Write on the
            // same writer.
            const std::lock_guard<std::mutex> lock(m_renderLock);
            html = m_htmlRenderer->Render(kvdDocument, sources);
        }
        PdfLexoraOutputFile::WriteText(htmlPath, html);
    } catch (...) {
        RemoveOutput(htmlPath);
        throw;
    }
    return htmlPath;
}

std::unique_ptr<PdfLexoraOutputSession> PdfLexoraOutputWriter::Begin(const QString& pdfPath,
                                                                     const KvdDocument& document,
                                                                     const QString& documentName) const
{
    // Waits for a running render or session, then moves into the new session. A std::mutex must be
    // unlocked by the thread that locked it, so the session has to be finished or destroyed on the
    // thread that called Begin.
    std::unique_lock<std::mutex> lock(m_renderLock);
    return std::make_unique<PdfLexoraOutputSession>(m_outputPathProvider->CreateOutputFilePath(pdfPath, documentName),
                                                    document, m_kvdXmlSerializer, m_imageAssetWriter, m_htmlRenderer,
                                                    std::move(lock));
}

QString PdfLexoraOutputWriter::BuildKvdPath(const QString& htmlPath)
{
    const QString suffix = QStringLiteral(".html");
    // The suffix is matched in any case: Report.HTML gives Report.kvd, whereas report.htm gives
    // report.htm.kvd.
    if (htmlPath.endsWith(suffix, Qt::CaseInsensitive))
        return htmlPath.left(htmlPath.size() - suffix.size()) + QStringLiteral(".kvd");
    return htmlPath + QStringLiteral(".kvd");
}

// Results of the removals are ignored, so it can run when only part of the output exists, and a
// file that cannot be deleted stays without notice.
void PdfLexoraOutputWriter::RemoveOutput(const QString& htmlPath)
{
    QFile::remove(htmlPath);
    QFile::remove(BuildKvdPath(htmlPath));
    // The folder's name derives from this HTML path, and it goes with everything in it, whether or
    // not an image map lists the files.
    QDir folder(PdfKvdImageAssetWriter::BuildImageFolderPath(htmlPath));
    if (folder.exists())
        folder.removeRecursively();
}

} // namespace qzo
