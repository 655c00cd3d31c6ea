#pragma once

#include <QString>

namespace qzo {

class KvdImageBlock;
class KvdImageSourceMap;

class KvdHtmlImageWriter
{
public:
    // A figure with the image's file and alternative text; nothing when no file was written for it.
    void AppendImage(QString& buffer, const KvdImageBlock& image, const KvdImageSourceMap& imageSources) const;
};

} // namespace qzo
