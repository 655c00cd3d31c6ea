#pragma once

#include "pdf/kvd/KvdBlock.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <memory>

namespace qzo {

class KvdInlineRunBuilder;
class PdfLexoraHeadingClassifier;
class PdfLexoraParagraphBoundaryDetector;
class PdfLexoraParagraphTextBuilder;
class PdfLexoraUrlLineRepairer;

// Turns the text lines of one text element of a page, in reading order, into heading, paragraph
// and list blocks with link runs.
class PdfLexoraTextBlockKvdMapper
{
public:
    PdfLexoraTextBlockKvdMapper();
    PdfLexoraTextBlockKvdMapper(std::shared_ptr<const PdfLexoraUrlLineRepairer> urlLineRepairerInstance,
                                std::shared_ptr<const KvdInlineRunBuilder> inlineRunBuilderInstance,
                                std::shared_ptr<const PdfLexoraHeadingClassifier> headingClassifierInstance,
                                std::shared_ptr<const PdfLexoraParagraphTextBuilder> paragraphTextBuilderInstance,
                                std::shared_ptr<const PdfLexoraParagraphBoundaryDetector> paragraphBoundaryDetectorInstance);
    ~PdfLexoraTextBlockKvdMapper();

    // Appends the blocks made from the lines to blocks, in reading order.
    void AddBlocks(KvdBlockList& blocks, const PdfLexoraTextLineList& lines) const;

    // Whether a line without a marker continues the open list item (itemLines not empty).
    static bool ShouldContinueListItem(const PdfLexoraTextLineList& itemLines, const PdfLexoraTextLine& line,
                                       double h);

private:
    class Pass;

    std::shared_ptr<const PdfLexoraUrlLineRepairer> m_urlLineRepairer;
    std::shared_ptr<const KvdInlineRunBuilder> m_inlineRunBuilder;
    std::shared_ptr<const PdfLexoraHeadingClassifier> m_headingClassifier;
    std::shared_ptr<const PdfLexoraParagraphTextBuilder> m_paragraphTextBuilder;
    std::shared_ptr<const PdfLexoraParagraphBoundaryDetector> m_paragraphBoundaryDetector;
};

} // namespace qzo
