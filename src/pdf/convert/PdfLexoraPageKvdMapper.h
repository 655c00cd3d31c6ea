#pragma once

#include "pdf/kvd/KvdPage.h"
#include "pdf/kvd/PdfAccessibleStrings.h"
#include "pdf/layout/PdfLexoraPageLayoutElement.h"
#include "pdf/layout/PdfLexoraPageLayoutPlanner.h"
#include "pdf/model/PdfLexoraPageContent.h"
#include "pdf/tables/PdfLexoraFragmentedTableRebuilder.h"

#include <memory>

namespace qzo {

class PdfLexoraImageKvdMapper;
class PdfLexoraPendingTableHeaderAttacher;
class PdfLexoraTableKvdMapper;
class PdfLexoraTextBlockKvdMapper;

// Turns one analysed page into one page of the document model, element by element in reading
// order. A text element is held back until the next element arrives, so that a table right
// below it can claim its last lines as header lines.
class PdfLexoraPageKvdMapper
{
public:
    PdfLexoraPageKvdMapper();
    // Throws std::invalid_argument naming the missing collaborator.
    PdfLexoraPageKvdMapper(std::shared_ptr<const PdfLexoraTextBlockKvdMapper> textBlockMapperInstance,
                           std::shared_ptr<const PdfLexoraTableKvdMapper> tableMapperInstance,
                           std::shared_ptr<const PdfLexoraImageKvdMapper> imageMapperInstance,
                           std::shared_ptr<const PdfLexoraPendingTableHeaderAttacher> pendingTableHeaderAttacherInstance);
    ~PdfLexoraPageKvdMapper();

    KvdPage Map(const PdfLexoraPageContent& page, const PdfAccessibleStrings& strings) const;

    static std::shared_ptr<KvdBlockLayout> CreateLayout(double left, double top, double right, double bottom,
                                                        const PdfLexoraPageContent& page);
    static double GetLineRight(const PdfLexoraTextLine& line);

private:
    void Flush(KvdBlockList& blocks, const PdfLexoraPageLayoutElement& element, const PdfLexoraPageContent& page) const;
    static void ApplyLayout(KvdBlockList& blocks, qsizetype firstIndex, const PdfLexoraPageLayoutElement& element,
                            const PdfLexoraPageContent& page);
    static void ApplyLineLayout(KvdBlockList& blocks, qsizetype firstIndex, const PdfLexoraTextLineList& lines,
                                const PdfLexoraPageContent& page);
    static void ApplyLayout(KvdBlock& block, const PdfLexoraPageLayoutElement& element,
                            const PdfLexoraPageContent& page);

    std::shared_ptr<const PdfLexoraTextBlockKvdMapper> m_textBlockMapper;
    std::shared_ptr<const PdfLexoraTableKvdMapper> m_tableMapper;
    std::shared_ptr<const PdfLexoraImageKvdMapper> m_imageMapper;
    std::shared_ptr<const PdfLexoraPendingTableHeaderAttacher> m_pendingTableHeaderAttacher;
    PdfLexoraFragmentedTableRebuilder m_fragmentedTableRebuilder;
    PdfLexoraPageLayoutPlanner m_planner;
};

} // namespace qzo
