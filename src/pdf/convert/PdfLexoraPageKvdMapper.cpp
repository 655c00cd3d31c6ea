/*
 * Walks the planned elements of a page and appends their blocks to one list, whose order becomes
 * the order of the page. Text is not appended at once but held for one step, because a following
 * table may take some of its lines as headers. What is left of the text goes in before the table,
 * so the reading order is kept. Each run of new blocks then gets a layout rectangle, found by
 * remembering the list's size before the run was added.
 */
#include "pdf/convert/PdfLexoraPageKvdMapper.h"

#include "pdf/blocks/PdfLexoraTextBlockKvdMapper.h"
#include "pdf/convert/PdfLexoraImageKvdMapper.h"
#include "pdf/convert/PdfLexoraTableKvdMapper.h"
#include "pdf/tables/PdfLexoraPendingTableHeaderAttacher.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace qzo {

PdfLexoraPageKvdMapper::PdfLexoraPageKvdMapper()
    : PdfLexoraPageKvdMapper(std::make_shared<PdfLexoraTextBlockKvdMapper>(),
                             std::make_shared<PdfLexoraTableKvdMapper>(), std::make_shared<PdfLexoraImageKvdMapper>(),
                             std::make_shared<PdfLexoraPendingTableHeaderAttacher>())
{
}

// The table rebuilder is not passed in: each mapper makes its own, with its own cell assigner.
PdfLexoraPageKvdMapper::PdfLexoraPageKvdMapper(
    std::shared_ptr<const PdfLexoraTextBlockKvdMapper> textBlockMapperInstance,
    std::shared_ptr<const PdfLexoraTableKvdMapper> tableMapperInstance,
    std::shared_ptr<const PdfLexoraImageKvdMapper> imageMapperInstance,
    std::shared_ptr<const PdfLexoraPendingTableHeaderAttacher> pendingTableHeaderAttacherInstance)
    : m_textBlockMapper(std::move(textBlockMapperInstance))
    , m_tableMapper(std::move(tableMapperInstance))
    , m_imageMapper(std::move(imageMapperInstance))
    , m_pendingTableHeaderAttacher(std::move(pendingTableHeaderAttacherInstance))
    , m_fragmentedTableRebuilder(std::make_shared<PdfLexoraTableCellAssigner>())
{
    // Tests the members because the parameters have already been moved from.
    if (!m_textBlockMapper)
        throw std::invalid_argument("textBlockMapperInstance");
    if (!m_tableMapper)
        throw std::invalid_argument("tableMapperInstance");
    if (!m_imageMapper)
        throw std::invalid_argument("imageMapperInstance");
    if (!m_pendingTableHeaderAttacher)
        throw std::invalid_argument("pendingTableHeaderAttacherInstance");
}

PdfLexoraPageKvdMapper::~PdfLexoraPageKvdMapper() = default;

KvdPage PdfLexoraPageKvdMapper::Map(const PdfLexoraPageContent& page, const PdfAccessibleStrings& strings) const
{
    KvdBlockList blocks;
    // At most one text element waits here, and its lines are not yet in blocks. Each path that
    // adds them must then clear or replace it, or they would appear twice.
    PdfLexoraPageLayoutElementPtr held;
    for (const PdfLexoraPageLayoutElementPtr& element : m_planner.Plan(page)) {
        switch (element->Kind()) {
        case PdfLexoraPageLayoutElementKind::Text:
            // With more text following, the earlier element is no longer directly before a table,
            // so it can be written out whole.
            if (held)
                Flush(blocks, *held, page);
            held = element;
            break;
        case PdfLexoraPageLayoutElementKind::Table: {
            // An element without a table adds nothing and leaves the held text waiting, so the
            // next table can still claim its lines.
            if (!element->Table())
                break;
            // A local list, so that claimed lines can be cut off without touching the planned
            // element. It is empty when no text precedes the table.
            PdfLexoraTextLineList pending = held ? held->Lines() : PdfLexoraTextLineList{};
            PdfLexoraTablePtr table = element->Table();
            PdfLexoraTablePtr attached;
            int consumed = 0;
            if (m_pendingTableHeaderAttacher->TryAttach(pending, page.Lines, table, attached, consumed)) {
                // Claimed lines come off the end, the part nearest the table: with 5 pending and 2
                // consumed, the first 3 remain. The clamp keeps the count between 0 and the list's
                // size; consuming 7 of 5 would otherwise wrap round in the unsigned subtraction.
                const auto removed = std::clamp<qsizetype>(consumed, 0, qsizetype(pending.size()));
                pending.resize(pending.size() - std::size_t(removed));
                if (attached)
                    table = attached;
            }
            // Runs after the header step so that it works on the table with its attached headers.
            // The table stays as it is unless a rebuilt one is really delivered.
            PdfLexoraTablePtr rebuilt;
            if (m_fragmentedTableRebuilder.TryRebuild(page.Lines, table, rebuilt) && rebuilt)
                table = rebuilt;
            const qsizetype first = blocks.size();
            m_textBlockMapper->AddBlocks(blocks, pending);
            // Measured from the remaining lines, because the held element's own rectangle still
            // includes the lines the table has taken.
            ApplyLineLayout(blocks, first, pending, page);
            std::shared_ptr<KvdTableBlock> block = m_tableMapper->Map(*table, strings);
            ApplyLayout(*block, *element, page);
            blocks << block;
            held.reset();
            break;
        }
        case PdfLexoraPageLayoutElementKind::Image:
            // An image claims no lines, so the waiting text is written out whole before it, even
            // if the element turns out to carry no image.
            if (held)
                Flush(blocks, *held, page);
            held.reset();
            if (element->Image()) {
                std::shared_ptr<KvdImageBlock> block = m_imageMapper->Map(*element->Image(), page.PageNumber, strings);
                ApplyLayout(*block, *element, page);
                blocks << block;
            }
            break;
        }
    }
    // The last text of a page has no following element to push it out; without this it would be
    // lost.
    if (held)
        Flush(blocks, *held, page);
    return KvdPage(strings.PageLabel(page.PageNumber), blocks, page.Width, page.Height, page.PageNumber);
}

void PdfLexoraPageKvdMapper::Flush(KvdBlockList& blocks, const PdfLexoraPageLayoutElement& element,
                                   const PdfLexoraPageContent& page) const
{
    // One text element may yield several blocks or none, so the old size marks where its blocks
    // begin.
    const qsizetype first = blocks.size();
    m_textBlockMapper->AddBlocks(blocks, element.Lines());
    ApplyLayout(blocks, first, element, page);
}

void PdfLexoraPageKvdMapper::ApplyLayout(KvdBlockList& blocks, qsizetype firstIndex,
                                         const PdfLexoraPageLayoutElement& element, const PdfLexoraPageContent& page)
{
    // The blocks of one element share a single layout object, which describes the whole element
    // and not the individual block.
    const std::shared_ptr<KvdBlockLayout> layout =
        CreateLayout(element.Left(), element.Top(), element.Right(), element.Bottom(), page);
    for (qsizetype i = firstIndex; i < blocks.size(); ++i)
        blocks[i]->Layout = layout;
}

// Finds the rectangle round all positioned lines. Vertical values grow upwards, so the top is the
// largest and the bottom the smallest. Lines spanning 50 to 300 across and 688 to 700 up, and 40
// to 250 across and 672 to 684 up, give left 40, top 700, right 300 and bottom 672.
void PdfLexoraPageKvdMapper::ApplyLineLayout(KvdBlockList& blocks, qsizetype firstIndex,
                                             const PdfLexoraTextLineList& lines, const PdfLexoraPageContent& page)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    // Each edge starts at the infinity that loses its first comparison, so the first positioned
    // line sets all four.
    double left = Infinity;
    double top = -Infinity;
    double right = -Infinity;
    double bottom = Infinity;
    bool any = false;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line || !line->HasPosition())
            continue;
        any = true;
        left = std::min(left, line->Left());
        top = std::max(top, line->Top());
        right = std::max(right, GetLineRight(*line));
        bottom = std::min(bottom, line->Bottom());
    }
    // With no positioned line the edges are still infinite and must not reach a layout, so the
    // blocks are left as they are.
    if (!any)
        return;
    const std::shared_ptr<KvdBlockLayout> layout = CreateLayout(left, top, right, bottom, page);
    for (qsizetype i = firstIndex; i < blocks.size(); ++i)
        blocks[i]->Layout = layout;
}

void PdfLexoraPageKvdMapper::ApplyLayout(KvdBlock& block, const PdfLexoraPageLayoutElement& element,
                                         const PdfLexoraPageContent& page)
{
    // An element without a position leaves the block's layout untouched.
    if (element.HasPosition())
        block.Layout = CreateLayout(element.Left(), element.Top(), element.Right(), element.Bottom(), page);
}

std::shared_ptr<KvdBlockLayout> PdfLexoraPageKvdMapper::CreateLayout(double left, double top, double right,
                                                                     double bottom, const PdfLexoraPageContent& page)
{
    return std::make_shared<KvdBlockLayout>(left, top, right, bottom, page.Width, page.Height);
}

double PdfLexoraPageKvdMapper::GetLineRight(const PdfLexoraTextLine& line)
{
    return line.RightEdge();
}

} // namespace qzo
