#include "pdf/kvd/html/KvdHtmlRenderer.h"

#include "pdf/kvd/KvdDocument.h"
#include "pdf/kvd/html/KvdHtmlEncoder.h"
#include "pdf/kvd/html/KvdHtmlPageWriter.h"
#include "pdf/kvd/html/KvdHtmlStylesheet.h"

#include <stdexcept>

namespace qzo {

KvdHtmlRenderer::KvdHtmlRenderer()
    : KvdHtmlRenderer(std::make_shared<KvdHtmlPageWriter>(), std::make_shared<KvdHtmlStylesheet>())
{
}

KvdHtmlRenderer::KvdHtmlRenderer(std::shared_ptr<KvdHtmlPageWriter> pageWriterInstance,
                                 std::shared_ptr<const KvdHtmlStylesheet> stylesheetInstance)
    : m_pageWriter(std::move(pageWriterInstance)), m_stylesheet(std::move(stylesheetInstance))
{
    if (!m_pageWriter)
        throw std::invalid_argument("pageWriterInstance");
    if (!m_stylesheet)
        throw std::invalid_argument("stylesheetInstance");
}

QString KvdHtmlRenderer::Render(const KvdDocument& document, const KvdImageSourceMap& imageSources)
{
    const QString title = KvdHtmlEncoder::Encode(document.Title);
    const QString lineEnd = QStringLiteral("\r\n");

    QString buffer;
    buffer += QStringLiteral("<!doctype html>") + lineEnd;
    buffer += QStringLiteral("<html") + KvdHtmlEncoder::Attribute(QStringLiteral("lang"), document.Language)
              + QStringLiteral(" data-lexora-source=\"kvd\">") + lineEnd;
    buffer += QStringLiteral("<head>") + lineEnd;
    buffer += QStringLiteral("  <meta charset=\"utf-8\">") + lineEnd;
    buffer += QStringLiteral("  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">") + lineEnd;
    buffer += QStringLiteral("  <title>") + title + QStringLiteral("</title>") + lineEnd;
    m_stylesheet->AppendTo(buffer);
    buffer += QStringLiteral("</head>") + lineEnd;
    buffer += QStringLiteral("<body>") + lineEnd;
    buffer += QStringLiteral("  <main role=\"main\" aria-label=\"") + title + QStringLiteral("\">") + lineEnd;
    buffer += QStringLiteral("    <article aria-labelledby=\"lexora-document-title\">") + lineEnd;
    buffer += QStringLiteral("      <h1 id=\"lexora-document-title\">") + title + QStringLiteral("</h1>") + lineEnd;
    for (const auto& page : document.Pages)
        m_pageWriter->AppendPage(buffer, page, imageSources);
    buffer += QStringLiteral("    </article>") + lineEnd;
    buffer += QStringLiteral("  </main>") + lineEnd;
    buffer += QStringLiteral("</body>") + lineEnd;
    buffer += QStringLiteral("</html>") + lineEnd;
    return buffer;
}

} // namespace qzo
