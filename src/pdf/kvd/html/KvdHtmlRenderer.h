#pragma once

#include <QString>

#include <memory>

namespace qzo {

class KvdHtmlPageWriter;
class KvdHtmlStylesheet;
class KvdImageSourceMap;
struct KvdDocument;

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

private:
    std::shared_ptr<KvdHtmlPageWriter> m_pageWriter;
    std::shared_ptr<const KvdHtmlStylesheet> m_stylesheet;
};

} // namespace qzo
