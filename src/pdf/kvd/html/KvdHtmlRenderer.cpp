/*
 * Assembles the HTML document: head, stylesheet and title first, then the blocks of each page,
 * then the closing tags. The parts can be had in one call or singly; written singly they must be
 * joined as start, pages in order, end. The page writer is kept across calls, which is why the
 * calls that write pages are not const.
 */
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
    // The members are tested because the parameters were moved from and are empty by now.
    if (!m_pageWriter)
        throw std::invalid_argument("pageWriterInstance");
    if (!m_stylesheet)
        throw std::invalid_argument("stylesheetInstance");
}

namespace {

const QString LineEnd = QStringLiteral("\r\n");

} // namespace

// Gives the same markup as joining RenderStart, RenderPage for each page and RenderEnd by hand.
QString KvdHtmlRenderer::Render(const KvdDocument& document, const KvdImageSourceMap& imageSources)
{
    QString buffer = RenderStart(document);
    for (const auto& page : document.Pages)
        m_pageWriter->AppendPage(buffer, page, imageSources);
    return buffer + RenderEnd();
}

QString KvdHtmlRenderer::RenderStart(const KvdDocument& document) const
{
    // Encoded once for three places; since quotes are encoded too, the result fits the aria-label
    // attribute as well as element text.
    const QString title = KvdHtmlEncoder::Encode(document.Title);

    QString buffer;
    buffer += QStringLiteral("<!doctype html>") + LineEnd;
    buffer += QStringLiteral("<html") + KvdHtmlEncoder::Attribute(QStringLiteral("lang"), document.Language)
              + QStringLiteral(" data-lexora-source=\"kvd\">") + LineEnd;
    buffer += QStringLiteral("<head>") + LineEnd;
    buffer += QStringLiteral("  <meta charset=\"utf-8\">") + LineEnd;
    buffer += QStringLiteral("  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">") + LineEnd;
    buffer += QStringLiteral("  <title>") + title + QStringLiteral("</title>") + LineEnd;
    m_stylesheet->AppendTo(buffer);
    buffer += QStringLiteral("</head>") + LineEnd;
    buffer += QStringLiteral("<body>") + LineEnd;
    buffer += QStringLiteral("  <main role=\"main\" aria-label=\"") + title + QStringLiteral("\">") + LineEnd;
    // The id named here must stay equal to the h1's id on the next line, or the article loses its
    // accessible name.
    buffer += QStringLiteral("    <article aria-labelledby=\"lexora-document-title\">") + LineEnd;
    buffer += QStringLiteral("      <h1 id=\"lexora-document-title\">") + title + QStringLiteral("</h1>") + LineEnd;
    return buffer;
}

QString KvdHtmlRenderer::RenderPage(const KvdPage& page, const KvdImageSourceMap& imageSources)
{
    QString buffer;
    m_pageWriter->AppendPage(buffer, page, imageSources);
    return buffer;
}

// Closes what RenderStart left open, innermost first: article, main, body, html. A wrapper added
// there needs its end tag here.
QString KvdHtmlRenderer::RenderEnd() const
{
    return QStringLiteral("    </article>") + LineEnd + QStringLiteral("  </main>") + LineEnd + QStringLiteral("</body>")
        + LineEnd + QStringLiteral("</html>") + LineEnd;
}

} // namespace qzo
