/*
 * Writes a page by handing its blocks, one by one, to a single block writer. That writer is kept
 * between pages, so whatever it counts runs on from page to page.
 */
#include "pdf/kvd/html/KvdHtmlPageWriter.h"

#include "pdf/kvd/KvdPage.h"
#include "pdf/kvd/html/KvdHtmlBlockWriter.h"

#include <stdexcept>

namespace qzo {

KvdHtmlPageWriter::KvdHtmlPageWriter() : KvdHtmlPageWriter(std::make_shared<KvdHtmlBlockWriter>()) {}

KvdHtmlPageWriter::KvdHtmlPageWriter(std::shared_ptr<KvdHtmlBlockWriter> blockWriterInstance)
    : m_blockWriter(std::move(blockWriterInstance))
{
    // Checked here so that AppendPage can use the pointer without a test.
    if (!m_blockWriter)
        throw std::invalid_argument("blockWriterInstance");
}

void KvdHtmlPageWriter::AppendPage(QString& buffer, const KvdPage& page, const KvdImageSourceMap& imageSources)
{
    for (const auto& block : page.Blocks)
        m_blockWriter->AppendBlock(buffer, block.get(), page, imageSources);
}

} // namespace qzo
