#pragma once

#include "pdf/kvd/KvdEnums.h"

#include <QString>

#include <memory>

namespace qzo {

class KvdBlock;
class KvdHtmlImageWriter;
class KvdHtmlInlineWriter;
class KvdHtmlTableWriter;
class KvdImageSourceMap;
class KvdListBlock;
struct KvdPage;

// Writes one block: headings (numbered ids), paragraphs and lists here, images and tables through
// their writers. A block of any other type writes nothing.
class KvdHtmlBlockWriter
{
public:
    KvdHtmlBlockWriter();
    KvdHtmlBlockWriter(std::shared_ptr<const KvdHtmlInlineWriter> inlineWriterInstance,
                       std::shared_ptr<const KvdHtmlImageWriter> imageWriterInstance,
                       std::shared_ptr<KvdHtmlTableWriter> tableWriterInstance);

    void AppendBlock(QString& buffer, const KvdBlock* block, const KvdPage& page,
                     const KvdImageSourceMap& imageSources);

    // "Ordered list with 3 items" / "Unordered list with 1 items".
    static QString BuildListAccessibleLabel(const KvdListBlock& list);
    // The ol element's type for a numbering other than decimal; empty for decimal.
    static QString NumberingType(KvdListNumberStyle style);

private:
    void AppendList(QString& buffer, const KvdListBlock& list) const;

    std::shared_ptr<const KvdHtmlInlineWriter> m_inlineWriter;
    std::shared_ptr<const KvdHtmlImageWriter> m_imageWriter;
    std::shared_ptr<KvdHtmlTableWriter> m_tableWriter;
    int m_headingCounter = 0;
};

} // namespace qzo
