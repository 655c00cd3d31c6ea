/*
 * Shows a text in one scrolling column by nesting three widgets: a scroll area, a host inside it,
 * and a selectable text surface inside the host. New text or a new look goes to the surface, which
 * reports its height for the viewport width, and the host is then sized by hand to that height
 * plus the top margin. Changes of size, inset and text all end in this same layout step. Mouse
 * events that reach the host are translated to surface coordinates and drive the same selection
 * gestures as events on the surface. Hover reports and the application cursor setting are combined
 * whenever the pointer shape is applied.
 */
#include "reading/SimplifyOverlayControl.h"

#include "core/cursors/CursorStateUtilities.h"
#include "reading/ReadingAppearance.h"
#include "reading/SelectableTextSurfaceControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace qzo {

SimplifyOverlayControl::SimplifyOverlayControl(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SimplifyOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background for this widget, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_scrollViewer = new QScrollArea(this);
    m_scrollViewer->setObjectName(QStringLiteral("TextScrollViewer"));
    m_scrollViewer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollViewer->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollViewer->setFrameShape(QFrame::NoFrame);
    m_scrollViewer->setFocusPolicy(Qt::NoFocus);
    // The host keeps the size LayOutTextHost gives it; with a resizable widget the scroll area
    // would change that size itself.
    m_scrollViewer->setWidgetResizable(false);
    m_scrollViewer->setAutoFillBackground(false);
    m_scrollViewer->viewport()->setAutoFillBackground(false);
    // The viewport can change size without this widget doing so, for example when the vertical
    // scroll bar appears, so its resizes are watched separately.
    m_scrollViewer->viewport()->installEventFilter(this);

    m_host = new QWidget;
    m_host->setObjectName(QStringLiteral("TextContentHostGrid"));
    // Without tracking, moves would arrive only while a button is held, and the pointer shape
    // could not follow a plain hover.
    m_host->setMouseTracking(true);
    m_host->installEventFilter(this);

    m_surface = new SelectableTextSurfaceControl(m_host);
    m_surface->SetText(QStringLiteral("..."));
    m_surface->SetPadding(QMarginsF(TextPadding, TextPadding, TextPadding, TextPadding));
    m_surface->setMinimumHeight(MinimumTextHeight);
    m_scrollViewer->setWidget(m_host);  // after the surface, so the host never lays out empty
    m_host->setAutoFillBackground(false);  // setWidget turns it on; the reading background shows through

    connect(m_surface, &SelectableTextSurfaceControl::TextHoverChanged, this, &SimplifyOverlayControl::OnTextHoverChanged);
    connect(m_surface, &SelectableTextSurfaceControl::LinkRequested, this, &SimplifyOverlayControl::LinkRequested);
    ApplyPointerCursor(false);
}

void SimplifyOverlayControl::SetText(const QString& text)
{
    ShowText(text, std::nullopt);
}

// Missing content, or content without text, shows an empty text. Links are passed on as an
// optional, so "no links given" stays distinct from an empty list.
void SimplifyOverlayControl::SetTextContent(const std::optional<ReadingTextContent>& content)
{
    const QString text = content ? content->Text.value_or(QString()) : QString();
    ShowText(text, content ? content->Links : std::nullopt);
}

// Replaces everything tied to the previous text at once: links, selection and scroll position. The
// text goes in before the links because their ranges refer to it, and the closing layout runs
// after both.
void SimplifyOverlayControl::ShowText(const QString& text, const std::optional<QList<ReadingTextLink>>& links)
{
    m_text = text;
    UpdateDisplayedText();
    m_surface->SetLinks(links);
    m_surface->ClearSelection();
    UpdateSelectableSurfaceMinimumHeight();
    ScrollToTop();
}

// Hands the stored text to the surface again and measures it afresh. It leaves the scroll position
// alone, so UpdateAppearance can use it without sending the reader back to the top.
void SimplifyOverlayControl::UpdateDisplayedText()
{
    m_surface->setVisible(true);
    m_surface->SetText(m_text);
    LayOutTextHost();
}

void SimplifyOverlayControl::SetTopInset(double inset)
{
    // Finiteness is tested first because rounding NaN or infinity to an integer has no defined
    // result. An inset of 47.6 becomes 48; negative and non-finite values become 0.
    m_topMargin = std::isfinite(inset) ? std::max(0, int(std::lround(inset))) : 0;
    UpdateSelectableSurfaceMinimumHeight();
}

void SimplifyOverlayControl::UpdateSelectableSurfaceMinimumHeight()
{
    double visible = m_scrollViewer->viewport()->height();
    // Before the first real layout the viewport may have no height, so the widget's own height and
    // then the constant stand in for it.
    if (!(visible > 0))
        visible = height();
    if (!(visible > 0))
        visible = MinimumTextHeight;
    // Margin and surface together fill at least the visible height. With a viewport of 1400 and a
    // margin of 60 the minimum is 1340; with a viewport of 900 it stays at 1000.
    m_surface->setMinimumHeight(std::max(MinimumTextHeight, int(std::lround(visible)) - std::max(0, m_topMargin)));
    LayOutTextHost();
}

void SimplifyOverlayControl::LayOutTextHost()
{
    // A width of at least 1 keeps text wrapping meaningful while the viewport is still collapsed.
    const int width = std::max(1, m_scrollViewer->viewport()->width());
    const int surfaceHeight = m_surface->heightForWidth(width);
    // The host includes the margin above the surface, so the inset scrolls away together with the
    // text. Scroll and ScrollToEdge take their range from this height.
    m_host->resize(width, m_topMargin + surfaceHeight);
    m_surface->setGeometry(0, m_topMargin, width, surfaceHeight);
}

int SimplifyOverlayControl::VerticalOffset() const
{
    return m_scrollViewer->verticalScrollBar()->value();
}

void SimplifyOverlayControl::ScrollToTop()
{
    m_scrollViewer->horizontalScrollBar()->setValue(0);
    m_scrollViewer->verticalScrollBar()->setValue(0);
}

void SimplifyOverlayControl::Scroll(bool down, bool page)
{
    const int viewport = m_scrollViewer->viewport()->height();
    const int step = (page ? viewport : LineScrollStep) * (down ? 1 : -1);
    // The end of the range comes from the host's real height, not from the scroll bar. With a host
    // of 2000 and a viewport of 800 it is 1200, so a page down from 700 stops at 1200 instead of
    // 1500.
    const int maximum = std::max(0, m_host->height() - viewport);
    m_scrollViewer->horizontalScrollBar()->setValue(0);
    m_scrollViewer->verticalScrollBar()->setValue(std::clamp(VerticalOffset() + step, 0, maximum));
}

void SimplifyOverlayControl::ScrollToEdge(bool end)
{
    const int maximum = std::max(0, m_host->height() - m_scrollViewer->viewport()->height());
    m_scrollViewer->horizontalScrollBar()->setValue(0);
    m_scrollViewer->verticalScrollBar()->setValue(end ? maximum : 0);
}

void SimplifyOverlayControl::UpdateAppearance(const QColor& foreground, const QColor& background,
    double sizeFactor, const std::optional<QString>& fontFamily, ViewerWeights weight)
{
    const double factor = ReadingAppearance::EffectiveSizeFactor(sizeFactor);
    m_background = background;
    update();
    m_surface->SetForegroundBrush(foreground);
    m_surface->SetSelectionBackgroundBrush(foreground);  // a selection shows in inverted colours
    m_surface->SetSelectionForegroundBrush(background);
    // Font size and line height grow by the same factor, so line spacing stays in proportion: a
    // factor of 1.5 gives 36 and 54.
    m_surface->SetFontSize(BaseFontSize * factor);
    m_surface->SetLineHeight(BaseLineHeight * factor);
    m_surface->SetFontFamily(fontFamily.value_or(QString()));
    m_surface->SetFontWeight(weight == ViewerWeights::Bold ? ReadingAppearance::BoldWeight : ReadingAppearance::RegularWeight);
    m_surface->SetFontStyle(weight == ViewerWeights::Italic);
    // Font and line height change how the text wraps, so the host has to be measured again after
    // all the setters have run.
    UpdateDisplayedText();
}

void SimplifyOverlayControl::ApplyApplicationCursor(bool on)
{
    m_applicationCursor = on;
    // The last hover state reported by the surface is reused, so switching the application cursor
    // over text keeps the text pointer.
    ApplyPointerCursor(m_textHover);
}

void SimplifyOverlayControl::OnTextHoverChanged(bool hovered)
{
    m_textHover = hovered;
    ApplyPointerCursor(hovered);
}

void SimplifyOverlayControl::ApplyPointerCursor(bool overText)
{
    const std::optional<QCursor> textCursor = overText ? std::optional(CursorStateUtilities::TextCursor()) : std::nullopt;
    // These four get no text pointer even while text is hovered; it is passed to the surface
    // alone.
    for (QWidget* control : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_scrollViewer),
             m_scrollViewer->viewport(), m_host})
        CursorStateUtilities::ApplyCursor(control, m_applicationCursor);
    CursorStateUtilities::ApplyCursor(m_surface, m_applicationCursor, textCursor);
}

// Lets a selection begin from events delivered to the host. Returning true consumes the event;
// false lets the host handle it as usual.
bool SimplifyOverlayControl::HandleHostMouseEvent(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The surface sits below the top margin, so with a margin of 60 the host point (100, 70)
    // becomes (100, 10).
    const QPointF point = m_surface->mapFrom(m_host, mouse->position());
    const bool insideSurface = point.x() >= 0 && point.x() <= m_surface->width() && point.y() >= 0
        && point.y() <= m_surface->height() && m_surface->width() > 0 && m_surface->height() > 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->button() != Qt::LeftButton || !insideSurface)
            return false;
        m_hostSelecting = m_surface->BeginSelectionFromSurface(point, event->type() == QEvent::MouseButtonDblClick ? 2 : 1);
        return m_hostSelecting;
    case QEvent::MouseMove:
        // Once a selection has begun, moves are forwarded even when the pointer has left the
        // surface, so a drag can go on past its edge.
        if (m_hostSelecting)
            return m_surface->MoveSelectionFromSurface(point);
        ApplyPointerCursor(insideSurface);
        return false;
    case QEvent::MouseButtonRelease:
        if (!m_hostSelecting)
            return false;
        m_hostSelecting = false;
        return m_surface->EndSelectionFromSurface(point);
    default:
        return false;
    }
}

bool SimplifyOverlayControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return HandleHostMouseEvent(event);
        default:
            break;
        }
    } else if (watched == m_scrollViewer->viewport() && event->type() == QEvent::Resize) {
        // A narrower viewport wraps the text differently, so both height and minimum are worked
        // out again. The event still goes on to the base class.
        UpdateSelectableSurfaceMinimumHeight();
    }
    return QWidget::eventFilter(watched, event);
}

void SimplifyOverlayControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

void SimplifyOverlayControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No Qt layout manages the scroll area. It must get its new geometry before the next call,
    // which reads the viewport size.
    m_scrollViewer->setGeometry(rect());
    UpdateSelectableSurfaceMinimumHeight();
}

} // namespace qzo
