#pragma once

#include <QByteArray>

namespace qzo {

// Takes the inline images (BI ... ID data EI) out of a page's content stream, leaving every other
// operator as it was. An inline image is read by the content interpreter before any of its
// operators is consulted, so one it refuses (a width of 100,000, a negative one, a filter it does
// not know) stops the page there; without its inline images the page's text reads to its end.
class PdfContentInlineImageStripper
{
public:
    // The content without its inline images; an image whose end cannot be found takes the rest
    // of the content with it. `removed` (when given) receives the number of images taken out.
    static QByteArray Strip(const QByteArray& content, int* removed = nullptr);
};

} // namespace qzo
