#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>

#include <optional>

namespace qzo {

class AdvancedColorRuleSettingCard;
class ColorSectionPages;
class SettingsControl;
struct ColorRangeMapping;

// Reordering the rules of the advanced colour scheme: a dragged rule card follows the pointer,
// one drop indicator shows where it would land, and the release moves the rule; the arrow keys
// on a card's handle move a rule by one place. The rule list is rebuilt after every move.
class AdvancedColorRuleReorder
{
public:
    // Where a drop indicator shows: above card Index, or below it when After.
    struct DropIndicatorPlace
    {
        int Index = 0;
        bool After = false;
        friend bool operator==(const DropIndicatorPlace&, const DropIndicatorPlace&) = default;
    };
    // The vertical extent of one card in the list's coordinates; none when it cannot be measured.
    struct CardExtent
    {
        double Top = 0;
        double Height = 0;
    };

    AdvancedColorRuleReorder(SettingsControl& panel, ColorSectionPages& pages);

    // Wires the six reorder events of the card of rule i.
    void AttachCard(AdvancedColorRuleSettingCard* card, int index);

    void OnDragStarted(AdvancedColorRuleSettingCard* card, int index, QPointF globalPosition);
    void OnDragMoved(QPointF globalPosition);
    void OnDragCompleted(QPointF globalPosition);
    void OnDragCanceled();

    // The rule cards of the page, in list order.
    QList<AdvancedColorRuleSettingCard*> RuleCards() const;
    void UpdateAdvancedColorRuleDragVisual(QPointF globalPosition);
    void UpdateAdvancedColorRuleDropIndex(QPointF globalPosition);
    void UpdateAdvancedColorRuleDropVisuals();
    void ClearAdvancedColorRuleReorderVisuals();
    void CommitAdvancedColorRuleReorder();
    void MoveAdvancedColorRule(int from, int to);
    void FocusAdvancedColorRuleReorderHandle(int index);

    std::optional<int> DragSource() const { return m_dragSource; }
    std::optional<int> DropIndex() const { return m_dropIndex; }

    // The first card whose middle lies below y, else the number of cards.
    static int ComputeDropIndex(const QList<std::optional<CardExtent>>& cards, double y);
    // The one indicator to show for a drop index, or none when the drop keeps the order.
    static std::optional<DropIndicatorPlace> DropIndicatorFor(int dropIndex, std::optional<int> source, int count);
    // The index the dragged rule lands at, or none when the drop changes nothing.
    static std::optional<int> CommitTarget(std::optional<int> source, std::optional<int> drop, int count);
    // Takes the rule out at from and puts it in at to; false (and no change) for a bad index.
    static bool MoveRule(QList<ColorRangeMapping>& rules, int from, int to);

private:
    double ContentY(QPointF globalPosition) const;
    void ClearDragState();

    SettingsControl& m_panel;
    ColorSectionPages& m_pages;
    std::optional<int> m_dragSource;
    std::optional<int> m_dropIndex;
    QPointer<AdvancedColorRuleSettingCard> m_draggedCard;
    double m_dragStartY = 0;
};

} // namespace qzo
