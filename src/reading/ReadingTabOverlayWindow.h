#pragma once

#include "core/cursors/IApplicationCursorAware.h"

#include <QBrush>
#include <QPushButton>
#include <QWidget>

class QHBoxLayout;

namespace qzo {

// The reading tabs as the user sees them: three tabs (the unchanged page, the reading view and
// close) on a dark rounded strip, laid over the top of the page. It sits as a child of the main
// window, raised above the web view, and never takes the keyboard focus from it. It only shows and
// reports; the web view host's reading session keeps the state and mirrors it here.
class ReadingTabOverlayWindow final : public QWidget, public IApplicationCursorAware
{
    Q_OBJECT

public:
    static constexpr int PanelPadding = 8;
    static constexpr int TabSpacing = 8;
    static constexpr int TabFontSize = 16;
    static constexpr int TabPaddingX = 18;
    static constexpr int TabPaddingY = 10;
    static constexpr int CornerRadius = 8;

    explicit ReadingTabOverlayWindow(QWidget* parent = nullptr);

    // Position in global (screen) coordinates; sizes are rounded up and kept at least 1.
    void UpdateBounds(QPointF screenPosition, double width, double height);
    void UpdateScale(double scale);
    void UpdateState(const QString& originalText, const QString& readingText, const QString& closeText,
        bool showReadingTab, bool showCloseTab, bool readingSelected, bool closeActive, const QBrush& selection,
        bool useApplicationCursor);
    void ApplyApplicationCursor(bool on) override;
    void ApplyNonActivatingWindowStyle();

    double Scale() const { return m_scale; }
    QPushButton* OriginalTab() const { return m_original; }
    QPushButton* ReadingTab() const { return m_reading; }
    QPushButton* CloseTab() const { return m_close; }
    QWidget* TabPanel() const { return m_panel; }
    // Whether a tab is marked with the selection brush.
    bool IsMarked(const QPushButton* tab) const;
    // White on the dark strip; on a marked tab whatever stays readable on the selection colour.
    QColor TextColor(const QPushButton* tab) const;

Q_SIGNALS:
    void OriginalClicked();
    void ReadingClicked();
    void CloseClicked();

private:
    QPushButton* CreateTabButton();
    void ApplyLooks();
    void SetMarked(QPushButton* tab, bool marked);

    double m_scale = 1.0;
    QBrush m_selection{Qt::white};
    QWidget* m_panel = nullptr;
    QHBoxLayout* m_row = nullptr;
    QPushButton* m_original = nullptr;
    QPushButton* m_reading = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace qzo
