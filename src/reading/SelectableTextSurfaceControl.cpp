/*
 * Shows read-only text that can be selected, copied and clicked for links, drawn through one
 * cached QTextLayout. Setters that affect the layout drop it, and the next measurement, hit test
 * or paint builds it again for the width in use. Mouse events become a press, move and release
 * sequence on the surface, which ends either as a selection or as a link request. Selection and
 * links are index ranges into the original text, which works because the text given to the layout
 * has the same length.
 */
#include "reading/SelectableTextSurfaceControl.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

// Size, line height and layout width differences below this count as equal, which avoids
// rebuilding the layout over rounding noise.
constexpr double NegligibleChange = 0.01;
constexpr double LinkHitMargin = 3;

// The text as the layout gets it. Qt's layout does not break at "\n", so every line break becomes
// one character that it does break at (U+2028); the "\r" of a CR LF pair becomes a zero-width
// space. The text keeps its length, so positions match the link ranges and the selection.
QString LayoutText(const QString& text)
{
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] == u'\n')
            shown[i] = QChar::LineSeparator;
        else if (shown[i] == u'\r')
            shown[i] = i + 1 < shown.size() && shown[i + 1] == u'\n' ? QChar(0x200B) : QChar(QChar::LineSeparator);
    }
    return shown;
}

} // namespace

SelectableTextSurfaceControl::SelectableTextSurfaceControl(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SimplifyTextBlock"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and hover could not be noticed.
    setMouseTracking(true);
    m_fontFamily = QApplication::font().family();
    // Wrapped text grows taller as it gets narrower, so the parent layout has to ask
    // heightForWidth.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Defaulted here, where QTextLayout is a complete type, because deleting the owned layout needs
// its full definition.
SelectableTextSurfaceControl::~SelectableTextSurfaceControl() = default;

// The width of -1 matches no real layout width, which is at least 1. updateGeometry makes the
// parent layout ask for the height again, since the same width may now need more or fewer lines.
void SelectableTextSurfaceControl::ResetTextLayout()
{
    m_layout.reset();
    m_layoutWidth = -1;
    updateGeometry();
    update();
}

void SelectableTextSurfaceControl::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The old indices mean nothing in the new text, so the selection and any running drag end
    // here. The links are detected after m_text is assigned because detection reads it.
    m_anchor = m_caret = 0;
    EndPressTracking();
    UpdateDetectedLinks();
    ResetTextLayout();
}

void SelectableTextSurfaceControl::SetLinks(const std::optional<QList<ReadingTextLink>>& links)
{
    m_explicitLinks = links;
    UpdateDetectedLinks();
    // A repaint is enough: links only add underlines and do not change how lines break.
    update();
}

void SelectableTextSurfaceControl::UpdateDetectedLinks()
{
    m_links = TextLinkDetector::UpdateDetectedLinks(m_text, m_explicitLinks.value_or(QList<ReadingTextLink>()));
}

void SelectableTextSurfaceControl::SetForegroundBrush(const QColor& color)
{
    if (color == m_foreground)
        return;
    m_foreground = color;
    ResetTextLayout();
}

void SelectableTextSurfaceControl::SetSelectionBackgroundBrush(const QColor& color)
{
    m_selectionBackground = color;
    update();
}

void SelectableTextSurfaceControl::SetSelectionForegroundBrush(const QColor& color)
{
    m_selectionForeground = color;
    update();
}

// An empty family selects the application font, and the comparison uses that resolved name.
void SelectableTextSurfaceControl::SetFontFamily(const QString& family)
{
    const QString value = family.isEmpty() ? QApplication::font().family() : family;
    if (value == m_fontFamily)
        return;
    m_fontFamily = value;
    ResetTextLayout();
}

void SelectableTextSurfaceControl::SetFontWeight(int weight)
{
    if (weight == m_fontWeight)
        return;
    m_fontWeight = weight;
    ResetTextLayout();
}

void SelectableTextSurfaceControl::SetFontStyle(bool italic)
{
    if (italic == m_italic)
        return;
    m_italic = italic;
    ResetTextLayout();
}

void SelectableTextSurfaceControl::SetFontSize(double size)
{
    // Unusable sizes are ignored and the previous size stays, unlike SetLineHeight, where an
    // unusable value removes the setting.
    if (!std::isfinite(size) || size <= 0 || std::abs(size - m_fontSize) < NegligibleChange)
        return;
    m_fontSize = size;
    ResetTextLayout();
}

void SelectableTextSurfaceControl::SetLineHeight(std::optional<double> height)
{
    if (height && (!std::isfinite(*height) || *height <= 0))
        height.reset();
    // Unchanged means both unset, or both set and almost equal. Comparing has_value first keeps
    // *m_lineHeight from being read when it is empty.
    if (height.has_value() == m_lineHeight.has_value() && (!height || std::abs(*height - *m_lineHeight) < NegligibleChange))
        return;
    m_lineHeight = height;
    ResetTextLayout();
}

void SelectableTextSurfaceControl::SetPadding(const QMarginsF& padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    ResetTextLayout();
}

QFont SelectableTextSurfaceControl::TextFont() const
{
    QFont font = QApplication::font();
    font.setFamilies({m_fontFamily});
    // Pixel sizes are whole numbers and must be above zero: 16.5 gives 17, and 0.3 gives 1 rather
    // than 0. m_fontSize keeps the fraction for the underline measures.
    font.setPixelSize(std::max(1, int(std::lround(m_fontSize))));
    font.setWeight(QFont::Weight(m_fontWeight));
    font.setItalic(m_italic);
    return font;
}

// Turns an outer width into the width left for text: 300 with 10 of padding on each side gives
// 280. A non-finite width falls back to the widget's current one. The result is never below 1,
// even when the padding takes up everything.
double SelectableTextSurfaceControl::ResolveTextLayoutWidth(double available) const
{
    const double horizontal = m_padding.left() + m_padding.right();
    if (std::isfinite(available))
        return std::max(1.0, available - horizontal);
    const double current = width();
    return current > horizontal ? std::max(1.0, current - horizontal) : 1.0;
}

QTextLayout& SelectableTextSurfaceControl::EnsureTextLayout()
{
    return EnsureTextLayout(ResolveTextLayoutWidth(width()));
}

// Returns the cached layout if it was built for nearly this width, and otherwise replaces it. A
// reference from an earlier call is therefore dangling after a call with another width or after
// ResetTextLayout.
QTextLayout& SelectableTextSurfaceControl::EnsureTextLayout(double layoutWidth) const
{
    if (m_layout && std::abs(layoutWidth - m_layoutWidth) < NegligibleChange)
        return *m_layout;
    m_layout = std::make_unique<QTextLayout>(LayoutText(m_text), TextFont());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    double y = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(layoutWidth);
        // A fixed line height sets the distance between lines, whatever the font needs. With a box
        // of 30 and a text height of 20, the text starts 5 below the box top and the next box 30
        // below it; a box of 16 gives an offset of -2.
        const double box = std::max(1.0, m_lineHeight.value_or(line.height()));
        line.setPosition(QPointF(0, y + (box - line.height()) / 2));  // text centred in its line box
        y += box;
    }
    m_layout->endLayout();
    m_layoutWidth = layoutWidth;
    m_layoutHeight = y;
    return *m_layout;
}

QSizeF SelectableTextSurfaceControl::TextSize()
{
    QTextLayout& layout = EnsureTextLayout();
    double widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).horizontalAdvance());
    return {widest, m_layoutHeight};
}

// Although const, this may replace the cached layout with one for the width being asked about.
// Painting and hit testing go through EnsureTextLayout(), which rebuilds it if the widget's own
// width differs. The height is rounded up so that a fraction of the last line is not cut off.
int SelectableTextSurfaceControl::heightForWidth(int width) const
{
    EnsureTextLayout(ResolveTextLayoutWidth(width));
    const double height = m_layoutHeight + m_padding.top() + m_padding.bottom();
    return std::max(minimumHeight(), int(std::ceil(height)));
}

QSize SelectableTextSurfaceControl::sizeHint() const
{
    const int currentWidth = std::max(1, width());
    return {currentWidth, heightForWidth(currentWidth)};
}

// Counts the line break characters at the end of a laid-out line, looking at the original text
// because the layout's copy has them replaced. A line covering "ab\r\n" gives 2, "ab\n" gives 1,
// and a line ended by wrapping gives 0.
int SelectableTextSurfaceControl::LineBreakLength(int lineStart, int lineLength) const
{
    const int end = lineStart + lineLength;
    if (lineLength <= 0 || end > m_text.size())
        return 0;
    const QChar last = m_text[end - 1];
    if (last == u'\n')
        return lineLength >= 2 && m_text[end - 2] == u'\r' ? 2 : 1;
    return last == u'\r' ? 1 : 0;
}

// Describes each line by its full box, not just its text height, so the space between spaced-out
// lines belongs to a line too. EndIndex stops before the line break: for "ab\r\ncd" the first line
// ends at 2, and a click to its right puts the caret after "b", not on the next line.
QList<SelectableTextSurfaceControl::VisualLine> SelectableTextSurfaceControl::GetVisualLines()
{
    QTextLayout& layout = EnsureTextLayout();
    QList<VisualLine> lines;
    const int length = int(m_text.size());
    double top = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const double height = std::max(1.0, m_lineHeight.value_or(line.height()));
        VisualLine visual;
        visual.Top = top;
        visual.Bottom = top + height;
        visual.Left = line.x();
        visual.Right = line.x() + std::max(0.0, line.horizontalAdvance());
        visual.StartIndex = std::clamp(line.textStart(), 0, length);
        const int end = line.textStart() + std::max(0, line.textLength() - LineBreakLength(line.textStart(), line.textLength()));
        visual.EndIndex = std::clamp(end, visual.StartIndex, length);
        lines.append(visual);
        top += height;
    }
    return lines;
}

// A y on the border of two lines goes to the upper one, which is found first. The returned pointer
// points into the given list, so the list has to outlive it.
const SelectableTextSurfaceControl::VisualLine* SelectableTextSurfaceControl::GetNearestVisualLine(
    const QList<VisualLine>& lines, double y) const
{
    const VisualLine* nearest = nullptr;
    double best = 0;
    for (const VisualLine& line : lines) {
        if (line.Top <= y && y <= line.Bottom)
            return &line;
        const double distance = y < line.Top ? line.Top - y : y - line.Bottom;
        if (!nearest || distance < best) {
            nearest = &line;
            best = distance;
        }
    }
    return nearest;
}

std::optional<int> SelectableTextSurfaceControl::GetBrowserLikeTextPosition(QPointF point)
{
    const QList<VisualLine> lines = GetVisualLines();
    if (lines.isEmpty())
        return point.y() < 0 ? 0 : int(m_text.size());
    const VisualLine* line = point.y() < lines.first().Top ? &lines.first()
        : point.y() > lines.last().Bottom                  ? &lines.last()
                                                           : GetNearestVisualLine(lines, point.y());
    if (point.x() <= line->Left)
        return line->StartIndex;
    if (point.x() >= line->Right)
        return line->EndIndex;
    // There is one VisualLine per layout line in the same order, so the offset in the list is also
    // the layout's line number.
    const QTextLine layoutLine = EnsureTextLayout().lineAt(int(line - lines.data()));
    return std::clamp(layoutLine.xToCursor(point.x()), line->StartIndex, line->EndIndex);
}

// With browserLike, a point anywhere gives the nearest position, as dragging needs. Without it,
// only a point on a line's text gives one, and margins or gaps between lines give nothing. Empty
// text has no position in either mode.
std::optional<int> SelectableTextSurfaceControl::GetTextPosition(QPointF point, bool browserLike)
{
    if (m_text.isEmpty())
        return std::nullopt;
    const QPointF relative = point - TextOrigin();
    if (browserLike)
        return GetBrowserLikeTextPosition(relative);
    QTextLayout& layout = EnsureTextLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (relative.y() < line.y() || relative.y() > line.y() + line.height())
            continue;
        if (relative.x() < line.x() || relative.x() > line.x() + line.naturalTextWidth())
            return std::nullopt;
        // The character under the point, not the nearest boundary between characters.
        return std::clamp(line.xToCursor(relative.x(), QTextLine::CursorOnCharacter), 0, int(m_text.size()));
    }
    return std::nullopt;
}

// Returns one rectangle per line touched by the half-open range, relative to the layout, so
// callers add TextOrigin() before comparing with widget coordinates or painting. The height is
// that of the text, not of the line box.
QList<QRectF> SelectableTextSurfaceControl::GetRangeRects(int start, int length)
{
    QList<QRectF> rects;
    const int end = start + length;
    QTextLayout& layout = EnsureTextLayout();
    const QTextLine first = layout.lineForTextPosition(std::clamp(start, 0, int(m_text.size())));
    for (int i = first.isValid() ? first.lineNumber() : 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (line.textStart() >= end)
            break;
        const int from = std::max(start, line.textStart());
        const int to = std::min(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        const double x1 = line.cursorToX(from);
        const double x2 = line.cursorToX(to);
        // Where text runs right to left, the later index can lie further left, so the two edges
        // are put in order.
        rects.append(QRectF(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height()));
    }
    return rects;
}

std::optional<LinkRange> SelectableTextSurfaceControl::GetLinkAtTextPosition(int index) const
{
    for (const LinkRange& link : m_links) {
        // The end is exclusive: a link at 5 with length 3 covers 5, 6 and 7, and a caret at 8 is
        // outside it.
        if (link.Start <= index && index < link.Start + link.Length)
            return link;
    }
    return std::nullopt;
}

std::optional<LinkRange> SelectableTextSurfaceControl::GetLinkAtPoint(QPointF point)
{
    if (m_links.isEmpty())
        return std::nullopt;
    const QPointF relative = point - TextOrigin();
    for (const LinkRange& link : m_links) {
        // A link range may reach past the end of the text, so it is cut there, and a link that
        // starts at or after the end is skipped.
        const int length = std::min(link.Length, int(m_text.size()) - link.Start);
        if (length < 1)
            continue;
        for (const QRectF& rect : GetRangeRects(link.Start, length)) {
            if (rect.adjusted(-LinkHitMargin, -LinkHitMargin, LinkHitMargin, LinkHitMargin).contains(relative))
                return link;
        }
    }
    return std::nullopt;
}

std::optional<LinkRange> SelectableTextSurfaceControl::GetLinkAtBrowserLikePosition(QPointF point)
{
    const std::optional<int> position = GetTextPosition(point, true);
    return position ? GetLinkAtTextPosition(*position) : std::nullopt;
}

// The anchor stays where the drag began and the caret follows the pointer, so either can be the
// smaller. Anchor 8 and caret 3 give the 5 units from index 3.
QString SelectableTextSurfaceControl::SelectedText() const
{
    const int start = std::min(m_anchor, m_caret);
    return m_text.mid(start, std::abs(m_caret - m_anchor));
}

void SelectableTextSurfaceControl::SelectAll()
{
    m_anchor = 0;
    m_caret = int(m_text.size());
    update();
}

void SelectableTextSurfaceControl::ClearSelection()
{
    m_anchor = m_caret = 0;
    EndPressTracking();
    update();
}

void SelectableTextSurfaceControl::EndPressTracking()
{
    m_tracking = false;
    m_dragged = false;
}

bool SelectableTextSurfaceControl::IsWordCharacter(QChar c)
{
    return c.isLetter() || c.category() == QChar::Number_DecimalDigit || c == u'_' || c == u'\'' || c == u'-';
}

// Selects the word at the index, or leaves the selection alone and returns false. An index just
// behind a word still counts as that word: in "foo bar", index 3 is the space, so it steps back to
// 2 and selects 0 to 3.
bool SelectableTextSurfaceControl::SelectWordAt(int index)
{
    if (m_text.isEmpty())
        return false;
    index = std::clamp(index, 0, int(m_text.size()) - 1);
    if (!IsWordCharacter(m_text[index]) && index > 0 && IsWordCharacter(m_text[index - 1]))
        --index;
    if (!IsWordCharacter(m_text[index]))
        return false;
    int first = index;
    int last = index;
    while (first > 0 && IsWordCharacter(m_text[first - 1]))
        --first;
    while (last + 1 < m_text.size() && IsWordCharacter(m_text[last + 1]))
        ++last;
    m_anchor = first;
    m_caret = last + 1;
    update();
    return true;
}

QCoro::Task<> SelectableTextSurfaceControl::CopySelectionToClipboardAsync()
{
    // An empty selection returns early, which leaves the clipboard's present content in place.
    const QString selected = SelectedText();
    if (selected.isEmpty())
        co_return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(selected);
    co_return;
}

void SelectableTextSurfaceControl::SetHover(bool hover)
{
    // The mouse handlers call this on each move, so the signal is sent only when the state really
    // changes.
    if (hover == m_hover)
        return;
    m_hover = hover;
    Q_EMIT TextHoverChanged(hover);
}

bool SelectableTextSurfaceControl::IsPointerInsideTextInteractionArea(QPointF point)
{
    if (m_text.isEmpty())
        return false;
    const QSizeF text = TextSize();
    const double areaWidth = width() > 0 ? width() : text.width() + m_padding.left() + m_padding.right();
    const double areaHeight = std::max(text.height() + m_padding.top() + m_padding.bottom(), std::max(0.0, double(height())));
    return point.x() >= 0 && point.x() <= std::max(1.0, areaWidth) && point.y() >= 0 && point.y() <= std::max(1.0, areaHeight);
}

// Starts a press and returns false only for empty text, so that the event can go on to the parent.
// A double click selects a word only when it hits the text itself; otherwise it continues as a
// plain press that places the caret.
bool SelectableTextSurfaceControl::BeginSelectionFromSurface(QPointF point, int clickCount)
{
    m_pressedLink.reset();
    const std::optional<int> position = GetTextPosition(point, true);
    if (!position) {
        ClearSelection();
        return false;
    }
    setFocus(Qt::MouseFocusReason);
    if (clickCount >= 2) {
        const std::optional<int> strict = GetTextPosition(point, false);
        if (strict && SelectWordAt(*strict)) {
            // Tracking ends here so that the release after the double click is not taken for a
            // click that opens a link.
            EndPressTracking();
            SetHover(true);
            update();
            return true;
        }
    }
    m_anchor = m_caret = *position;
    m_tracking = true;
    m_dragged = false;
    // The link is remembered at the press, so a release slightly beside it still opens it. The
    // rectangles with their margin are tried before the nearest text position.
    m_pressedLink = GetLinkAtPoint(point);
    if (!m_pressedLink)
        m_pressedLink = GetLinkAtTextPosition(*position);
    m_pressPoint = point;
    SetHover(true);
    update();
    return true;
}

bool SelectableTextSurfaceControl::MoveSelectionFromSurface(QPointF point)
{
    if (!m_tracking)
        return false;
    // Once past the threshold the press remains a drag, even if the pointer returns to its start.
    // Presses on a link use their own threshold, so that a shaky click can still open it.
    if (!m_dragged) {
        const QPointF moved = point - m_pressPoint;
        const double threshold = m_pressedLink ? LinkDragThreshold : DragThreshold;
        if (std::hypot(moved.x(), moved.y()) >= threshold)
            m_dragged = true;
    }
    // The caret follows the pointer even below the threshold, which is why a link click clears the
    // selection on release.
    const std::optional<int> position = GetTextPosition(point, true);
    if (position && *position != m_caret) {
        m_caret = *position;
        update();
    }
    SetHover(true);
    return true;
}

bool SelectableTextSurfaceControl::EndSelectionFromSurface(QPointF point)
{
    if (!m_tracking)
        return false;
    m_tracking = false;
    SetHover(IsPointerInsideTextInteractionArea(point));
    if (m_dragged) {
        m_dragged = false;  // the dragged selection stays
    } else {
        // Without a drag, the link under the release point comes first, then the one pressed, then
        // the one at the nearest text position.
        std::optional<LinkRange> link = GetLinkAtPoint(point);
        if (!link)
            link = m_pressedLink;
        if (!link)
            link = GetLinkAtBrowserLikePosition(point);
        if (link) {
            ClearSelection();
            // The link is a local copy, so a receiver may replace the text or links. Members are
            // still used after the signal, so a directly connected receiver must not delete this
            // widget at once.
            Q_EMIT LinkRequested(link->Url);
        }
    }
    m_pressedLink.reset();
    return true;
}

void SelectableTextSurfaceControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && BeginSelectionFromSurface(event->position(), 1))
        event->accept();
    else
        event->ignore();
}

// Qt sends this event instead of a second press, so the click count of 2 has to be passed from
// here.
void SelectableTextSurfaceControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && BeginSelectionFromSurface(event->position(), 2))
        event->accept();
    else
        event->ignore();
}

void SelectableTextSurfaceControl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_tracking) {
        MoveSelectionFromSurface(event->position());
        event->accept();
        return;
    }
    SetHover(IsPointerInsideTextInteractionArea(event->position()));
    // Ignored so that the parent also sees moves that are not part of a selection.
    event->ignore();
}

void SelectableTextSurfaceControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_tracking && EndSelectionFromSurface(event->position()))
        event->accept();
    else
        event->ignore();
}

void SelectableTextSurfaceControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // During a drag the hover state is kept outside the widget, and the release works it out
    // again.
    if (!m_tracking && m_hover)
        SetHover(false);
}

void SelectableTextSurfaceControl::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl together with Alt is left out because AltGr is reported that way on Windows and is used
    // to type characters.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
        if (event->key() == Qt::Key_A) {
            SelectAll();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_C) {
            // The coroutine never suspends and QCoro tasks start at once, so the copy is done when
            // this call returns and the task can be dropped.
            CopySelectionToClipboardAsync();
            event->accept();
            return;
        }
    }
    // Escape is taken only while something is selected; otherwise the base class handles it, and
    // it can reach the parent.
    if (event->key() == Qt::Key_Escape && m_anchor != m_caret) {
        ClearSelection();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Paints in layers: selection background, all text, link underlines, then the selected text again
// in its own colour. An invalid selection colour leaves out its layer.
void SelectableTextSurfaceControl::paintEvent(QPaintEvent* event)
{
    const QRectF exposed(event->rect());  // lines outside it are skipped
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    QTextLayout& layout = EnsureTextLayout();
    const QPointF origin = TextOrigin();
    const int start = std::min(m_anchor, m_caret);
    const int length = std::abs(m_caret - m_anchor);
    QList<QRectF> selection;
    if (length > 0) {
        for (const QRectF& rect : GetRangeRects(start, length))
            selection.append(rect.translated(origin));
    }
    if (m_selectionBackground.isValid()) {
        for (const QRectF& rect : selection)
            painter.fillRect(rect, m_selectionBackground);
    }

    painter.setPen(m_foreground);
    layout.draw(&painter, origin, {}, exposed);

    if (!m_links.isEmpty() && m_foreground.isValid()) {
        QPen pen(m_foreground);
        // The underline grows with the font but stays at least 1 wide: size 18 gives 1 and size 36
        // gives 2.
        pen.setWidthF(std::max(1.0, m_fontSize / 18));
        painter.setPen(pen);
        for (const LinkRange& link : m_links) {
            const int linkLength = std::min(link.Length, int(m_text.size()) - link.Start);
            if (linkLength < 1)
                continue;
            for (const QRectF& rect : GetRangeRects(link.Start, linkLength)) {
                // Lifts the line off the bottom of the text rectangle, by 2 at size 20 and by at
                // least 1 for small fonts.
                const double y = rect.bottom() - std::max(1.0, m_fontSize / 10);
                painter.drawLine(QPointF(rect.left(), y) + origin, QPointF(rect.right(), y) + origin);
            }
        }
    }

    if (!selection.isEmpty() && m_selectionForeground.isValid()) {
        QPainterPath clip;
        for (const QRectF& rect : selection)
            clip.addRect(rect);
        // The clip limits the second drawing to the selected parts, so the layout needs no
        // separate formats. It is set last because it would also cut off the layers above.
        painter.setClipPath(clip);
        painter.setPen(m_selectionForeground);
        layout.draw(&painter, origin, {}, exposed);
    }
}

} // namespace qzo
