#pragma once

#include "pdf/kvd/KvdDocument.h"
#include "pdf/model/PdfLexoraPageContent.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class QSaveFile;

namespace qzo {

class KvdHtmlRenderer;
class KvdXmlSerializer;
class PdfKvdImageAssetWriter;

// The output of one conversion written page by page as the pages are mapped, so that no page
// needs to be kept once written: the XML file and the HTML page grow in save files, the images go
// to their folder at once. Heading levels are settled only when the whole document is known: each
// heading's level digits are remembered by their place in the files and set there by Finish,
// before the files are committed. Until Finish succeeds nothing counts as written: a session
// that ends otherwise removes all it wrote.
class PdfLexoraOutputSession
{
public:
    // Starts both files with the document's title and language (its pages are not read). The
    // renderer stays locked for the session: it numbers headings and tables across its renders.
    PdfLexoraOutputSession(QString htmlPath, const KvdDocument& document,
                           std::shared_ptr<const KvdXmlSerializer> serializer,
                           std::shared_ptr<const PdfKvdImageAssetWriter> imageAssetWriter,
                           std::shared_ptr<KvdHtmlRenderer> renderer, std::unique_lock<std::mutex> renderLock);
    ~PdfLexoraOutputSession();
    PdfLexoraOutputSession(const PdfLexoraOutputSession&) = delete;
    PdfLexoraOutputSession& operator=(const PdfLexoraOutputSession&) = delete;

    // Writes the page's images, then its blocks to both files. Throws PdfLexoraOutputError.
    void AddPage(const PdfLexoraPageContent& page, const KvdPage& kvdPage);
    // headingLevels: the final level of every heading block added, in document order. Ends both
    // files, commits them and returns the HTML path. Throws PdfLexoraOutputError, and
    // std::invalid_argument when the levels do not match the headings written.
    QString Finish(const std::vector<int>& headingLevels);

private:
    // Byte positions of one heading's level digits and the level written there.
    struct HeadingSlot
    {
        qint64 XmlLevel = 0;
        qint64 HtmlOpenLevel = 0;
        qint64 HtmlCloseLevel = 0;
        int WrittenLevel = 0;
    };

    void FindHeadingSlots(const KvdPage& page, const QByteArray& xml, const QByteArray& html);

    QString m_htmlPath;
    std::shared_ptr<const KvdXmlSerializer> m_serializer;
    std::shared_ptr<const PdfKvdImageAssetWriter> m_imageAssetWriter;
    std::shared_ptr<KvdHtmlRenderer> m_renderer;
    std::unique_lock<std::mutex> m_renderLock;
    std::unique_ptr<QSaveFile> m_xml;
    std::unique_ptr<QSaveFile> m_html;
    QHash<QString, QString> m_imageSources;
    // The address of every image file written, by its content's digest.
    QHash<QByteArray, QString> m_writtenImages;
    std::vector<HeadingSlot> m_headings;
    bool m_finished = false;
};

} // namespace qzo
