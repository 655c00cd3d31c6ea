#pragma once

#include "core/SettingsEnums.h"
#include "core/cursors/IApplicationCursorAware.h"
#include "core/models/ReadingTextContent.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace qzo {

class SelectableTextSurfaceControl;

// The Clean view: the reading text with its links in one scrolling column, in the reading colours
// and font, selectable, with clickable links. The text area always reaches at least to the bottom
// of the visible area and leaves room at the top for the reading tab bar.
class SimplifyOverlayControl final : public QWidget, public IApplicationCursorAware
{
    Q_OBJECT

public:
    static constexpr double BaseFontSize = 24;
    static constexpr double BaseLineHeight = 36;
    static constexpr int TextPadding = 40;
    static constexpr int MinimumTextHeight = 1000;
    static constexpr int LineScrollStep = 40;

    explicit SimplifyOverlayControl(QWidget* parent = nullptr);

    void SetText(const QString& text);
    void SetTextContent(const std::optional<ReadingTextContent>& content);
    void SetTopInset(double inset);
    void Scroll(bool down, bool page);
    void ScrollToEdge(bool end);
    void UpdateAppearance(const QColor& foreground, const QColor& background, double sizeFactor,
        const std::optional<QString>& fontFamily, ViewerWeights weight);
    void ApplyApplicationCursor(bool on) override;
    void ApplyPointerCursor(bool overText);
    void UpdateDisplayedText();

    QString CurrentText() const { return m_text; }
    QColor BackgroundColor() const { return m_background; }
    SelectableTextSurfaceControl* TextSurface() const { return m_surface; }
    QScrollArea* ScrollViewer() const { return m_scrollViewer; }
    QWidget* TextHost() const { return m_host; }
    int TopMargin() const { return m_topMargin; }
    int VerticalOffset() const;

Q_SIGNALS:
    void LinkRequested(const QString& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowText(const QString& text, const std::optional<QList<ReadingTextLink>>& links);
    void UpdateSelectableSurfaceMinimumHeight();
    void LayOutTextHost();
    void ScrollToTop();
    bool HandleHostMouseEvent(QEvent* event);
    void OnTextHoverChanged(bool hovered);

    QString m_text;
    QColor m_background = Qt::white;
    QScrollArea* m_scrollViewer = nullptr;
    QWidget* m_host = nullptr;
    SelectableTextSurfaceControl* m_surface = nullptr;
    int m_topMargin = 0;
    bool m_applicationCursor = false;
    bool m_textHover = false;
    bool m_hostSelecting = false;
};

} // namespace qzo
