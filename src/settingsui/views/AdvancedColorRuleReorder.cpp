/*
 * Changes the order of the advanced scheme's rules, by pointer or by keyboard. A drag keeps its
 * source index, drop index, card and start height here; moves update them, and the release commits
 * them before they are reset. Keyboard requests skip this state. Both ways end in MoveRule, then
 * report the colour change and update the page, whose new cards carry new indices. The static
 * functions at the end work on plain indices and extents and touch no widget.
 */
#include "settingsui/views/AdvancedColorRuleReorder.h"

#include "core/AppConfig.h"
#include "core/UiDispatcher.h"
#include "settingsui/cards/AdvancedColorRuleSettingCard.h"
#include "settingsui/cards/RuleDragHandle.h"
#include "settingsui/views/ColorSectionPages.h"
#include "settingsui/views/SettingsControl.h"

#include <algorithm>

namespace qzo {

AdvancedColorRuleReorder::AdvancedColorRuleReorder(SettingsControl& panel, ColorSectionPages& pages)
    : m_panel(panel)
    , m_pages(pages)
{
}

// The index is captured by value, so a card is good for one order of the list and must be replaced
// after a move. The pages object is the connection context, which ends the connections when it is
// destroyed.
void AdvancedColorRuleReorder::AttachCard(AdvancedColorRuleSettingCard* card, int index)
{
    using Card = AdvancedColorRuleSettingCard;
    QObject::connect(card, &Card::ReorderDragStarted, &m_pages,
                     [this, index](Card* sender, QPointF position) { OnDragStarted(sender, index, position); });
    QObject::connect(card, &Card::ReorderDragMoved, &m_pages, [this](Card*, QPointF position) { OnDragMoved(position); });
    QObject::connect(card, &Card::ReorderDragCompleted, &m_pages,
                     [this](Card*, QPointF position) { OnDragCompleted(position); });
    QObject::connect(card, &Card::ReorderDragCanceled, &m_pages, [this] { OnDragCanceled(); });
    // No check is needed for the ends of the list: moving rule 0 up asks for -1, which MoveRule
    // refuses.
    QObject::connect(card, &Card::MoveUpRequested, &m_pages, [this, index] { MoveAdvancedColorRule(index, index - 1); });
    QObject::connect(card, &Card::MoveDownRequested, &m_pages, [this, index] { MoveAdvancedColorRule(index, index + 1); });
}

double AdvancedColorRuleReorder::ContentY(QPointF globalPosition) const
{
    return m_panel.ContentPanel()->mapFromGlobal(globalPosition).y();
}

QList<AdvancedColorRuleSettingCard*> AdvancedColorRuleReorder::RuleCards() const
{
    QList<AdvancedColorRuleSettingCard*> cards;
    // Headers and navigation cards in the content are skipped, so a position in the result equals
    // the rule index as long as the page shows one card per rule in order.
    for (QWidget* element : m_panel.ContentList()) {
        if (auto* card = qobject_cast<AdvancedColorRuleSettingCard*>(element))
            cards.append(card);
    }
    return cards;
}

// ---- Drag ------------------------------------------------------------------------------------

void AdvancedColorRuleReorder::OnDragStarted(AdvancedColorRuleSettingCard* card, int index, QPointF globalPosition)
{
    m_dragSource = index;
    // Starting with the drop at the source means no indicator shows until the pointer reaches
    // another place.
    m_dropIndex = index;
    m_draggedCard = card;
    m_dragStartY = ContentY(globalPosition);
    card->SetDraggingVisual(true, 0);
    UpdateAdvancedColorRuleDropVisuals();
    m_panel.BeginContentPointerDrag();
}

void AdvancedColorRuleReorder::OnDragMoved(QPointF globalPosition)
{
    UpdateAdvancedColorRuleDragVisual(globalPosition);
    UpdateAdvancedColorRuleDropIndex(globalPosition);
    UpdateAdvancedColorRuleDropVisuals();
}

void AdvancedColorRuleReorder::OnDragCompleted(QPointF globalPosition)
{
    // The release may come at a place no move reported, so the drop index is computed once more.
    // The visuals are cleared while the old cards are still listed, and the drag state goes last
    // because the commit reads it.
    UpdateAdvancedColorRuleDragVisual(globalPosition);
    UpdateAdvancedColorRuleDropIndex(globalPosition);
    ClearAdvancedColorRuleReorderVisuals();
    CommitAdvancedColorRuleReorder();
    ClearDragState();
}

void AdvancedColorRuleReorder::OnDragCanceled()
{
    ClearAdvancedColorRuleReorderVisuals();
    ClearDragState();
}

void AdvancedColorRuleReorder::ClearDragState()
{
    m_dragSource.reset();
    m_dropIndex.reset();
    m_draggedCard = nullptr;
    // Counterpart of BeginContentPointerDrag in OnDragStarted; completion and cancel both get
    // here, even when the commit changed nothing.
    m_panel.ResumeContentScrollAfterPointerDrag();
}

void AdvancedColorRuleReorder::UpdateAdvancedColorRuleDragVisual(QPointF globalPosition)
{
    // The card may be destroyed during a drag, which empties the QPointer. The offset is relative
    // to the start: pressed at 120 and now at 170, the card is shifted by 50.
    if (m_draggedCard)
        m_draggedCard->SetDraggingVisual(true, ContentY(globalPosition) - m_dragStartY);
}

void AdvancedColorRuleReorder::UpdateAdvancedColorRuleDropIndex(QPointF globalPosition)
{
    const QList<AdvancedColorRuleSettingCard*> cards = RuleCards();
    if (!m_dragSource || cards.isEmpty())
        return;
    QList<std::optional<CardExtent>> extents;
    for (AdvancedColorRuleSettingCard* card : cards) {
        // mapTo needs the panel to be an ancestor of the card. A card outside it still takes an
        // empty entry, so the positions keep matching the rule indices.
        if (card->parentWidget() == m_panel.ContentPanel() || m_panel.ContentPanel()->isAncestorOf(card))
            extents.append(CardExtent{double(card->mapTo(m_panel.ContentPanel(), QPoint(0, 0)).y()), double(card->height())});
        else
            extents.append(std::nullopt);
    }
    m_dropIndex = ComputeDropIndex(extents, ContentY(globalPosition));
}

void AdvancedColorRuleReorder::UpdateAdvancedColorRuleDropVisuals()
{
    const QList<AdvancedColorRuleSettingCard*> cards = RuleCards();
    for (AdvancedColorRuleSettingCard* card : cards) {
        // Hiding both indicators of every card first leaves at most one visible after the step
        // below.
        AdvancedColorRuleSettingCard::SetDropIndicatorVisibility(card->DropBeforeIndicator(), false);
        AdvancedColorRuleSettingCard::SetDropIndicatorVisibility(card->DropAfterIndicator(), false);
    }
    if (!m_dropIndex || cards.isEmpty())
        return;
    const std::optional<DropIndicatorPlace> place = DropIndicatorFor(*m_dropIndex, m_dragSource, int(cards.size()));
    if (!place)
        return;
    AdvancedColorRuleSettingCard* card = cards[place->Index];
    AdvancedColorRuleSettingCard::SetDropIndicatorVisibility(place->After ? card->DropAfterIndicator()
                                                                          : card->DropBeforeIndicator(), true);
}

void AdvancedColorRuleReorder::ClearAdvancedColorRuleReorderVisuals()
{
    for (AdvancedColorRuleSettingCard* card : RuleCards()) {
        card->SetDraggingVisual(false, 0);
        AdvancedColorRuleSettingCard::SetDropIndicatorVisibility(card->DropBeforeIndicator(), false);
        AdvancedColorRuleSettingCard::SetDropIndicatorVisibility(card->DropAfterIndicator(), false);
    }
}

void AdvancedColorRuleReorder::CommitAdvancedColorRuleReorder()
{
    CustomColorScheme* scheme = m_pages.FindAdvancedScheme();
    if (!scheme)
        return;
    const std::optional<int> target = CommitTarget(m_dragSource, m_dropIndex, int(scheme->ColorRangeMappings.size()));
    // A target exists only when the source index is set, so reading m_dragSource here is valid.
    if (!target || !MoveRule(scheme->ColorRangeMappings, *m_dragSource, *target))
        return;
    m_pages.RefreshAdvancedColorIfSelected(*scheme);
    m_panel.UpdateActiveSection(SettingsSectionKind::Colors, false, false);
}

// ---- Keyboard --------------------------------------------------------------------------------

void AdvancedColorRuleReorder::MoveAdvancedColorRule(int from, int to)
{
    CustomColorScheme* scheme = m_pages.FindAdvancedScheme();
    if (!scheme || !MoveRule(scheme->ColorRangeMappings, from, to))
        return;
    m_pages.RefreshAdvancedColorIfSelected(*scheme);
    m_panel.UpdateActiveSection(SettingsSectionKind::Colors, false, false);
    // The handle that had the focus belongs to the old place, so the focus follows the rule to its
    // new one and a further arrow key moves the same rule again.
    FocusAdvancedColorRuleReorderHandle(to);
}

void AdvancedColorRuleReorder::FocusAdvancedColorRuleReorderHandle(int index)
{
    UiDispatcher::Post(&m_panel, [this, index] {
        // The cards are looked up when the posted call runs, not when it is posted, and the index
        // is checked against the list as it is then.
        const QList<AdvancedColorRuleSettingCard*> cards = RuleCards();
        if (index >= 0 && index < cards.size())
            cards[index]->DragHandle()->setFocus(Qt::OtherFocusReason);
    }, UiPriority::Input);
}

// ---- Maths -----------------------------------------------------------------------------------

int AdvancedColorRuleReorder::ComputeDropIndex(const QList<std::optional<CardExtent>>& cards, double y)
{
    // With cards of height 40 at 0, 50 and 100 the middles are 20, 70 and 120: y = 75 gives 2 and
    // y = 130 gives 3, the place after the last card.
    for (int k = 0; k < cards.size(); ++k) {
        if (cards[k] && y < cards[k]->Top + cards[k]->Height / 2)
            return k;
    }
    return int(cards.size());
}

std::optional<AdvancedColorRuleReorder::DropIndicatorPlace>
AdvancedColorRuleReorder::DropIndicatorFor(int dropIndex, std::optional<int> source, int count)
{
    if (count <= 0)
        return std::nullopt;
    const int c = std::clamp(dropIndex, 0, count);
    // Dropping a rule just before or just after itself keeps the order. With source 1 of 4, drops
    // 1 and 2 show nothing, drop 3 shows above card 3, and drop 4 shows below card 3.
    if (source && (c == *source || c == *source + 1))
        return std::nullopt;
    if (c < count)
        return DropIndicatorPlace{c, false};
    return DropIndicatorPlace{count - 1, true};
}

std::optional<int> AdvancedColorRuleReorder::CommitTarget(std::optional<int> source, std::optional<int> drop, int count)
{
    if (!source || !drop || *source < 0 || *drop < 0 || *source >= count || *drop > count)
        return std::nullopt;
    // The drop index counts the dragged rule as still in the list, so a move down loses one place
    // when it is taken out: source 1, drop 4 of 4 lands at 3. Source 3, drop 1 stays 1.
    int target = *drop;
    if (*source < target)
        --target;
    if (*source == target)
        return std::nullopt;
    return target;
}

bool AdvancedColorRuleReorder::MoveRule(QList<ColorRangeMapping>& rules, int from, int to)
{
    const int count = int(rules.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return false;
    // The target counts after the removal: moving 0 to 2 in A, B, C, D gives B, C, A, D.
    rules.move(from, to);
    return true;
}

} // namespace qzo
