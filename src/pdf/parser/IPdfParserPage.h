#pragma once

#include "pdf/parser/IPdfParserImage.h"
#include "pdf/parser/PdfParserPageText.h"
#include "pdf/parser/PdfParserPath.h"
#include "pdf/parser/PdfParserWord.h"

#include <QString>

#include <memory>
#include <vector>

namespace qzo {

// One page of an open PDF, in PDF user space: origin at the bottom left of the page as it is
// shown (after its rotation), y upwards. Every operation may raise PdfParserError.
class IPdfParserPage
{
public:
    virtual ~IPdfParserPage() = default;

    // 1-based position of the page in the document.
    virtual int Number() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;

    // The letters in content order, with the names of their fonts and where the content's text
    // lines begin.
    virtual PdfParserPageText Letters() const = 0;
    // Words grouped from the letters by their geometry (nearest neighbours along the baseline).
    virtual std::vector<PdfParserWord> NearestNeighbourWords() const = 0;
    // Words cut from the letters in content order at white space and jumps.
    virtual std::vector<PdfParserWord> DefaultWords() const = 0;
    // The page text in content order, one line per text line of the content.
    virtual QString ContentOrderText() const = 0;
    // The page's letters joined as they come, without layout.
    virtual QString RawText() const = 0;

    virtual std::vector<PdfParserPath> Paths() const = 0;
    // The images in content order; a null entry stands for an image that could not be read.
    virtual std::vector<std::shared_ptr<const IPdfParserImage>> Images() const = 0;

    // Drops what the page computed and kept for later calls; the page stays usable.
    virtual void ReleaseCachedContent() {}

    // A copy of the page's text that answers the text operations (Number to RawText) as this
    // page does, needs no parser and may be used on any thread, also after this page is closed;
    // its Paths answer as this page's when the drawings were read with the text, else raise
    // PdfParserError, as its Images always do. Null when this page cannot give one: its text is
    // then read from the page itself.
    virtual std::shared_ptr<const IPdfParserPage> TextSnapshot() const { return nullptr; }
};

using PdfParserPagePtr = std::shared_ptr<IPdfParserPage>;

} // namespace qzo
