#pragma once

#include "core/Color.h"
#include "core/cursors/IApplicationCursorAware.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QScrollArea;

namespace qzo {

class INavigationBarListener;
class NavigationBarButton;

// The side menu: nine large picture buttons that report their presses to the window. It keeps one
// highlight, owned either by the pointer or by the window's keyboard selection.
class NavigationBar : public QWidget, public IApplicationCursorAware
{
    Q_OBJECT

public:
    explicit NavigationBar(QWidget* parent = nullptr);

    // The dock panel behind the buttons: black, nearly opaque, so that the white pictures stand
    // out over any page.
    static constexpr QRgb PanelBackground = 0xF0000000;
    // What is drawn straight on the panel (the pictures of the buttons).
    static constexpr QRgb PanelForeground = 0xFFFFFFFF;

    void SetListener(INavigationBarListener* listener) { m_listener = listener; }
    INavigationBarListener* Listener() const { return m_listener; }

    bool IsPdfDocumentMode = false;
    bool IsFontButtonAvailable = true;
    bool IsReadModeButtonAvailable = true;

    const QList<NavigationBarButton*>& Buttons() const { return m_buttons; }
    NavigationBarButton* EyeButton() const { return m_buttons[0]; }
    NavigationBarButton* FontButton() const { return m_buttons[1]; }
    NavigationBarButton* TextButton() const { return m_buttons[2]; }
    NavigationBarButton* ReadModeButton() const { return m_buttons[3]; }
    NavigationBarButton* MakeLexoraButton() const { return m_buttons[4]; }
    NavigationBarButton* ZoomInButton() const { return m_buttons[5]; }
    NavigationBarButton* ZoomOutButton() const { return m_buttons[6]; }
    NavigationBarButton* HelpButton() const { return m_buttons[7]; }
    NavigationBarButton* SettingsButton() const { return m_buttons[8]; }
    QWidget* NavigationPanel() const { return m_panel; }

    NavigationBarButton* SelectedButton() const { return m_selected; }
    NavigationBarButton* PointerButton() const { return m_pointerButton; }
    bool IsKeyboardSelectionActive() const { return m_keyboardActive; }

    void ApplyButtonAutomationNames();
    void ApplyNavigationModeAvailability();
    void SelectionNextButton();
    void SelectionPreviousButton();
    bool FocusSelectedOrFirstButton();
    void SelectionPressedButton();
    void ResetButtonsAndZIndex();
    void AdjustButtonColor(Color foreground, std::optional<Color> background = std::nullopt);
    void ApplyApplicationCursor(bool on) override;

    // Sizes the buttons for the application scale so the menu stays readable at every scale.
    void SetScale(double scale);
    // The clock of keyboard presses, in milliseconds.
    void SetClock(std::function<qint64()> nowMs) { m_nowMs = std::move(nowMs); }

    // Floating over the page: the narrowest width from minimumWidth up to area's width at which
    // every button fits in area's height; when none does, the widest, and the menu scrolls.
    QSize FitInto(QSize area, int minimumWidth);

    // The layout slot of a button in panel coordinates (its size without enlargement).
    QRect ButtonSlot(const NavigationBarButton* button) const;
    NavigationBarButton* GetButtonAtPanelPoint(QPointF point, double margin) const;
    bool IsPointInsideButtonSlot(const NavigationBarButton* button, QPointF point, double margin) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void LayoutPanel();
    void Click(int index);
    bool IsUsable(const NavigationBarButton* button) const;
    void SetSelected(NavigationBarButton* button);
    void MoveKeyboardSelection(bool forward);
    void SetPointerButton(NavigationBarButton* button);
    void ClearPointerButton();
    void ResetButtonsExcept(NavigationBarButton* keep);
    // The part of the panel a highlighted button may cover: clear of every other label.
    QRect HighlightRoom(const NavigationBarButton* button) const;
    void ApplyButtonScale(NavigationBarButton* button);
    void ResetButtonScale(NavigationBarButton* button);
    bool ShouldSuppressPointerHover(QPointF position);
    void RecordPointer(QPointF position);
    void QueuePointerHoverApply();
    void ApplyQueuedPointerHover();
    void OnNavigationButtonPointerEntered(NavigationBarButton* button, QPointF position);
    void OnNavigationButtonPointerExited(NavigationBarButton* button, QPointF position);
    void OnNavigationPanelPointerMoved(QPointF position);
    void OnNavigationPanelPointerExited();
    void OnNavigationButtonGotFocus(NavigationBarButton* button);

    INavigationBarListener* m_listener = nullptr;
    QList<NavigationBarButton*> m_buttons;
    QList<QRect> m_slots;
    QFrame* m_separator = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_panel = nullptr;
    double m_scale = 1.0;

    NavigationBarButton* m_selected = nullptr;
    NavigationBarButton* m_pointerButton = nullptr;
    bool m_keyboardActive = false;
    std::optional<QPointF> m_keyboardPointerAnchor;
    bool m_isFocusingSelection = false;
    QPointF m_lastPointerPosition;
    bool m_hasPointerPosition = false;
    bool m_isPointerHoverQueued = false;
    std::optional<qint64> m_lastPressTime;
    std::function<qint64()> m_nowMs;
};

}  // namespace qzo
