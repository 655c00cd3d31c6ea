#pragma once

#include <QString>

#include <memory>

namespace qzo {

class KvdHtmlPageWriter;
class KvdHtmlStylesheet;
class KvdImageSourceMap;
struct KvdDocument;
struct KvdPage;

// Writes a KvdDocument as one self-contained, accessible HTML page: the title as the only h1 and
// the blocks of all pages in one article. Heading and table ids keep counting across the documents
// one renderer writes, so a renderer serves one render at a time.
class KvdHtmlRenderer
{
public:
    KvdHtmlRenderer();
    KvdHtmlRenderer(std::shared_ptr<KvdHtmlPageWriter> pageWriterInstance,
                    std::shared_ptr<const KvdHtmlStylesheet> stylesheetInstance);

    QString Render(const KvdDocument& document, const KvdImageSourceMap& imageSources);
    // The same page in parts, for a document written page by page: the start (up to the title
    // heading), each page's blocks, the end. RenderStart ignores the document's pages.
    QString RenderStart(const KvdDocument& document) const;
    QString RenderPage(const KvdPage& page, const KvdImageSourceMap& imageSources);
    QString RenderEnd() const;

private:
    std::shared_ptr<KvdHtmlPageWriter> m_pageWriter;
    std::shared_ptr<const KvdHtmlStylesheet> m_stylesheet;
};

} // namespace qzo
