#pragma once

#include "core/Color.h"
#include "settingsui/cards/CardSwitchPart.h"
#include "settingsui/cards/SettingCard.h"

#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QMouseEvent;
class QTimer;

namespace qzo {

class CardIconButton;
class CardToggleSwitch;
class ColorSwatch;
class RuleDragHandle;

// The card of one colour rule of the advanced scheme: source and target colour side by side, the
// rule's title, an on/off switch, an edit and a remove button and a drag handle. A click (or Enter
// or Space) opens the rule; a press held 350 ms without moving more than 18 pixels, or a press on
// the handle, starts a reorder drag that the rule list follows through the drag events; arrow
// keys on the handle ask to move the rule by one place. The card changes no setting itself.
// Pointer positions in the drag events are global (screen) positions.
class AdvancedColorRuleSettingCard : public SettingCard
{
    Q_OBJECT

public:
    static constexpr int LongPressMilliseconds = 350;
    static constexpr double MoveThreshold = 18;

    explicit AdvancedColorRuleSettingCard(QWidget* parent = nullptr);
    ~AdvancedColorRuleSettingCard() override;

    void Setup(const QString& title, Color source, Color target, bool enabled, const QString& onText,
               const QString& offText);

    bool IsActiveBoolean() const { return m_active; }
    void SetIsActiveBoolean(bool active);
    void UpdateToggleText(const QString& onText, const QString& offText) { m_switchPart.UpdateToggleText(onText, offText); }
    Color RetrieveAccentColor() const { return m_switchPart.RetrieveAccentColor(); }
    Color RetrieveMutedColor() const { return m_switchPart.RetrieveMutedColor(); }

    // The dragged look: class "Dragging", shifted vertically by the offset and drawn above its
    // neighbours; off restores the place and the drawing order.
    void SetDraggingVisual(bool dragging, double verticalOffset);
    bool IsDraggingVisual() const;
    double VerticalTranslation() const { return m_translation; }
    int ZIndex() const { return m_zIndex; }
    static void SetDropIndicatorVisibility(QWidget* indicator, bool visible);
    static bool IsDropIndicatorVisible(const QWidget* indicator);

    // True when the source is the switch, a button or the handle, or lies inside one of them.
    bool IsPointerFromActionControl(const QWidget* source) const;
    // The pointer capture went away during a press or a drag (the window lost it, for example).
    void OnPointerCaptureLost();
    bool IsDragging() const { return m_dragging; }

    void ApplyApplicationCursor(bool on) override;

    QWidget* RootGrid() const { return m_root; }
    QWidget* DropBeforeIndicator() const { return m_dropBefore; }
    QWidget* DropAfterIndicator() const { return m_dropAfter; }
    QWidget* VisualBox() const { return m_visualBox; }
    ColorSwatch* SourceColorPreview() const { return m_sourcePreview; }
    ColorSwatch* TargetColorPreview() const { return m_targetPreview; }
    QLabel* TitleText() const { return m_title; }
    QLabel* ToggleLabel() const { return m_switchPart.ToggleLabel(); }
    CardToggleSwitch* EnableSwitch() const { return m_switchPart.EnableSwitch(); }
    CardIconButton* EditButton() const { return m_edit; }
    CardIconButton* RemoveButton() const { return m_remove; }
    RuleDragHandle* DragHandle() const { return m_handle; }

Q_SIGNALS:
    void CardClicked(AdvancedColorRuleSettingCard* sender);
    void EditClicked(AdvancedColorRuleSettingCard* sender);
    void RemoveClicked(AdvancedColorRuleSettingCard* sender);
    void ToggleChanged(AdvancedColorRuleSettingCard* sender, bool enabled);
    void ReorderDragStarted(AdvancedColorRuleSettingCard* sender, QPointF globalPosition);
    void ReorderDragMoved(AdvancedColorRuleSettingCard* sender, QPointF globalPosition);
    void ReorderDragCompleted(AdvancedColorRuleSettingCard* sender, QPointF globalPosition);
    void ReorderDragCanceled(AdvancedColorRuleSettingCard* sender);
    void MoveUpRequested(AdvancedColorRuleSettingCard* sender);
    void MoveDownRequested(AdvancedColorRuleSettingCard* sender);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnCardPointerPressed(QMouseEvent* event);
    bool OnCardPointerMoved(QMouseEvent* event);
    bool OnCardPointerReleased(QMouseEvent* event);
    bool OnHandlePointerEvent(QEvent* event);
    bool OnCardKey(QKeyEvent* event);
    bool OnHandleKey(QKeyEvent* event);
    void OnLongPressTimerTick();
    void BeginReorderDrag(QPointF globalPosition, QWidget* captureTarget);
    void EndDrag();
    void StopLongPressTimer();
    void ResetPress();
    void ApplyTranslation();

    QWidget* m_root = nullptr;
    QWidget* m_dropBefore = nullptr;
    QWidget* m_dropAfter = nullptr;
    QWidget* m_visualBox = nullptr;
    ColorSwatch* m_sourcePreview = nullptr;
    ColorSwatch* m_targetPreview = nullptr;
    QLabel* m_title = nullptr;
    CardIconButton* m_edit = nullptr;
    CardIconButton* m_remove = nullptr;
    RuleDragHandle* m_handle = nullptr;
    CardSwitchPart m_switchPart;
    bool m_active = false;

    bool m_dragging = false;
    bool m_pressPending = false;
    bool m_moved = false;
    std::optional<QPointF> m_pressGlobal;  // kept for a delayed drag start
    QPointF m_pressPosition;                // in the frame's coordinates
    std::unique_ptr<QTimer> m_longPressTimer;
    QWidget* m_captureTarget = nullptr;

    double m_translation = 0;
    int m_zIndex = 0;
    std::optional<int> m_restingY;
};

} // namespace qzo
