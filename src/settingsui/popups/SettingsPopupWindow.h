#pragma once

#include "core/Color.h"
#include "core/visuals/SettingsVisualPalette.h"

#include <QDialog>
#include <QPointF>
#include <QTimer>

class QScrollArea;

namespace qzo {

class AppConfig;
class LayoutTransformHost;
class PopupCursorIndicator;
class PopupWindowInteractionBehavior;

// The frame the settings' picker windows share: a modal window laid exactly over its owner, with
// the settings palette, keyboard zoom and edge scrolling of its content, and the application-
// drawn cursor indicator in place of the system pointer while the application cursor is on.
// The picker puts its own content into ContentRoot().
class SettingsPopupWindow : public QDialog
{
    Q_OBJECT

public:
    struct CursorLook
    {
        QString Icon;
        Color Accent = Color::FromArgb(0xFF55A012);
        double Scale = 1.0;
        bool FrameEnabled = false;
    };

    // Covers the owner: its position and size, full screen without decorations, else maximised
    // or normal as the owner is.
    void AlignWithOwnerWindow(QWidget* owner);

    PopupWindowInteractionBehavior& Behavior() const { return *m_behavior; }
    PopupCursorIndicator* CursorIndicator() const { return m_indicator; }
    QScrollArea* RootScrollViewer() const { return m_scrollViewer; }
    LayoutTransformHost* RootLayoutTransformControl() const { return m_transformHost; }
    QWidget* ContentRoot() const { return m_contentRoot; }
    bool UsesApplicationCursor() const { return m_useApplicationCursor; }
    const SettingsVisualPalette& Palette() const { return m_palette; }
    bool IsCursorRefreshTimerActive() const { return m_cursorRefreshTimer.isActive(); }
    // The window itself or a widget in it, also in the content while it is magnified (a window of
    // its own then, which QWidget::isAncestorOf does not see).
    bool ContainsWidget(const QWidget* widget) const;

    void UpdateCursorIndicator(QPointF position);
    void OnCursorRefreshTimerTick();

protected:
    // `settings` may be none; the cursor scale is limited to 0.5..3.
    SettingsPopupWindow(AppConfig* settings, CursorLook cursor, QWidget* parent = nullptr);

    AppConfig* Settings() const { return m_settings; }
    // Writes the palette brushes and typography (with a settings record) and the surface colour.
    void ApplySettingsAppearanceFrame();
    // The window's containers take the blank cursor while the application cursor is on.
    void ApplyContainerCursorState();
    void ConfigureCursorIndicator();
    void StartCursorRefresh();
    void StopCursorRefresh();

    bool eventFilter(QObject* watched, QEvent* event) override;
    // A key press of the shown window, seen once: at the focused widget inside it (or at the
    // window itself when nothing has the focus), before that widget handles it.
    bool IsWindowKeyPress(QObject* watched, QEvent* event) const;
    void resizeEvent(QResizeEvent* event) override;

private:
    AppConfig* m_settings = nullptr;
    bool m_useApplicationCursor = false;
    SettingsVisualPalette m_palette;
    CursorLook m_cursor;
    QPointF m_pointer{qQNaN(), qQNaN()};
    QTimer m_cursorRefreshTimer;
    QScrollArea* m_scrollViewer = nullptr;
    LayoutTransformHost* m_transformHost = nullptr;
    QWidget* m_contentRoot = nullptr;
    PopupCursorIndicator* m_indicator = nullptr;
    PopupWindowInteractionBehavior* m_behavior = nullptr;
};

} // namespace qzo
