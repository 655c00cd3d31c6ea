#pragma once

#include "pdf/kvd/KvdDocument.h"
#include "pdf/model/PdfLexoraDocument.h"

#include <QString>

#include <memory>
#include <mutex>

namespace qzo {

class IPdfLexoraOutputPathProvider;
class KvdHtmlRenderer;
class KvdXmlSerializer;
class PdfKvdImageAssetWriter;
class PdfLexoraOutputSession;

// Writes the three results of a conversion: the XML file of the document model, the image files
// and the HTML page, all under one generated name in the data folder.
class PdfLexoraOutputWriter
{
public:
    // A path provider over the given data folder and new serializer, asset writer and renderer.
    explicit PdfLexoraOutputWriter(const QString& dataDirectory);
    // Throws std::invalid_argument naming the missing collaborator.
    PdfLexoraOutputWriter(std::shared_ptr<const IPdfLexoraOutputPathProvider> outputPathProviderInstance,
                          std::shared_ptr<const KvdXmlSerializer> kvdXmlSerializerInstance,
                          std::shared_ptr<const PdfKvdImageAssetWriter> imageAssetWriterInstance,
                          std::shared_ptr<KvdHtmlRenderer> htmlRendererInstance);
    ~PdfLexoraOutputWriter();

    // Returns the HTML path, named after `documentName` when it is given (see
    // PdfLexoraSourceName). On any error everything this call wrote is removed again and the
    // error propagates, so a failed conversion leaves no partial output behind.
    QString Write(const QString& pdfPath, const PdfLexoraDocument& document, const KvdDocument& kvdDocument,
                  const QString& documentName = {}) const;
    // The same output written page by page (see PdfLexoraOutputSession); document gives the title
    // and language. Creates the HTML path at once; one session of a writer at a time.
    std::unique_ptr<PdfLexoraOutputSession> Begin(const QString& pdfPath, const KvdDocument& document,
                                                  const QString& documentName = {}) const;

    static QString BuildKvdPath(const QString& htmlPath);
    // Removes the HTML file, its XML file and its image folder; missing ones are ignored.
    static void RemoveOutput(const QString& htmlPath);

private:
    std::shared_ptr<const IPdfLexoraOutputPathProvider> m_outputPathProvider;
    std::shared_ptr<const KvdXmlSerializer> m_kvdXmlSerializer;
    std::shared_ptr<const PdfKvdImageAssetWriter> m_imageAssetWriter;
    std::shared_ptr<KvdHtmlRenderer> m_htmlRenderer;
    // The renderer numbers headings and tables across its renders: one render or session at a time.
    mutable std::mutex m_renderLock;
};

} // namespace qzo
