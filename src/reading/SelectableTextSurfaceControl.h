#pragma once

#include "core/models/ReadingTextLink.h"
#include "reading/TextLinkDetector.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QTextLayout;

namespace qzo {

// A long text drawn with wrapping, a selection highlight and underlined links. The user selects
// with the pointer (drag, double click for a word) and the keyboard (Ctrl+A, Ctrl+C, Escape), and
// clicks links. A point beside or between lines selects up to the nearest line's start or end, as
// in a web browser. Links are the ranges given with the text plus web addresses found in it.
class SelectableTextSurfaceControl final : public QWidget
{
    Q_OBJECT

public:
    static constexpr double DefaultFontSize = 24;
    static constexpr double LinkDragThreshold = 8;
    static constexpr double DragThreshold = 3;

    // A laid-out line as the pointer sees it, relative to the text origin.
    struct VisualLine
    {
        double Top = 0;
        double Bottom = 0;
        double Left = 0;
        double Right = 0;
        int StartIndex = 0;
        int EndIndex = 0;  // before the line break
        double CenterY() const { return (Top + Bottom) / 2; }
    };

    explicit SelectableTextSurfaceControl(QWidget* parent = nullptr);
    ~SelectableTextSurfaceControl() override;

    QString Text() const { return m_text; }
    void SetText(const QString& text);
    void SetLinks(const std::optional<QList<ReadingTextLink>>& links);
    QColor ForegroundBrush() const { return m_foreground; }
    void SetForegroundBrush(const QColor& color);
    void SetSelectionBackgroundBrush(const QColor& color);
    void SetSelectionForegroundBrush(const QColor& color);
    QString FontFamily() const { return m_fontFamily; }
    void SetFontFamily(const QString& family);
    int FontWeight() const { return m_fontWeight; }
    void SetFontWeight(int weight);
    bool IsItalic() const { return m_italic; }
    void SetFontStyle(bool italic);
    double FontSize() const { return m_fontSize; }
    void SetFontSize(double size);
    std::optional<double> LineHeight() const { return m_lineHeight; }
    void SetLineHeight(std::optional<double> height);
    void SetPadding(const QMarginsF& padding);
    QFont TextFont() const;

    // Selection.
    int SelectionAnchor() const { return m_anchor; }
    int SelectionCaret() const { return m_caret; }
    QString SelectedText() const;
    void SelectAll();
    void ClearSelection();
    bool SelectWordAt(int index);
    static bool IsWordCharacter(QChar c);
    QCoro::Task<> CopySelectionToClipboardAsync();

    // Pointer gestures, also started by the view around the control. Points are in control
    // coordinates.
    bool BeginSelectionFromSurface(QPointF point, int clickCount);
    bool MoveSelectionFromSurface(QPointF point);
    bool EndSelectionFromSurface(QPointF point);
    bool IsTextHovered() const { return m_hover; }
    bool IsPointerInsideTextInteractionArea(QPointF point);

    // Links and positions.
    const QList<LinkRange>& DetectedLinks() const { return m_links; }
    std::optional<LinkRange> GetLinkAtTextPosition(int index) const;
    std::optional<LinkRange> GetLinkAtPoint(QPointF point);
    std::optional<LinkRange> GetLinkAtBrowserLikePosition(QPointF point);
    std::optional<int> GetTextPosition(QPointF point, bool browserLike);
    QList<VisualLine> GetVisualLines();
    // The rectangles of a text range, relative to the text origin.
    QList<QRectF> GetRangeRects(int start, int length);
    QSizeF TextSize();

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void TextHoverChanged(bool hovered);
    void LinkRequested(const QString& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF TextOrigin() const { return {m_padding.left(), m_padding.top()}; }
    double ResolveTextLayoutWidth(double available) const;
    QTextLayout& EnsureTextLayout(double width) const;
    QTextLayout& EnsureTextLayout();
    void ResetTextLayout();
    void UpdateDetectedLinks();
    int LineBreakLength(int lineStart, int lineLength) const;
    std::optional<int> GetBrowserLikeTextPosition(QPointF point);
    const VisualLine* GetNearestVisualLine(const QList<VisualLine>& lines, double y) const;
    void SetHover(bool hover);
    void EndPressTracking();

    QString m_text;
    std::optional<QList<ReadingTextLink>> m_explicitLinks;
    QList<LinkRange> m_links;
    QColor m_foreground = Qt::black;
    QColor m_selectionBackground = Qt::black;
    QColor m_selectionForeground = Qt::white;
    QString m_fontFamily;
    int m_fontWeight = 400;
    bool m_italic = false;
    double m_fontSize = DefaultFontSize;
    std::optional<double> m_lineHeight;
    QMarginsF m_padding;

    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable double m_layoutWidth = -1;
    mutable double m_layoutHeight = 0;

    int m_anchor = 0;
    int m_caret = 0;
    bool m_tracking = false;
    bool m_dragged = false;
    bool m_hover = false;
    QPointF m_pressPoint;
    std::optional<LinkRange> m_pressedLink;
};

} // namespace qzo
