#pragma once

#include <QString>

#include <memory>

namespace qzo {

class KvdHtmlBlockWriter;
class KvdImageSourceMap;
struct KvdPage;

class KvdHtmlPageWriter
{
public:
    KvdHtmlPageWriter();
    explicit KvdHtmlPageWriter(std::shared_ptr<KvdHtmlBlockWriter> blockWriterInstance);

    // The page's blocks in order; a page has no element of its own.
    void AppendPage(QString& buffer, const KvdPage& page, const KvdImageSourceMap& imageSources);

private:
    std::shared_ptr<KvdHtmlBlockWriter> m_blockWriter;
};

} // namespace qzo
