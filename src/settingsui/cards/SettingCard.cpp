#include "settingsui/cards/SettingCard.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace qzo {

namespace {

// The height of the label's lines wrapped at the width, as the label lays them out. The label's
// own heightForWidth never goes below its minimum height, so it cannot tell that a wider label
// needs fewer lines than before.
int WrappedTextHeight(const QLabel* label, int width)
{
    const QMargins margins = label->contentsMargins();
    const int extra = 2 * label->margin();
    const int inner = std::max(1, width - margins.left() - margins.right() - extra);
    const QRect lines = label->fontMetrics().boundingRect(QRect(0, 0, inner, QWIDGETSIZE_MAX),
                                                          int(label->alignment()) | Qt::TextWordWrap, label->text());
    return lines.height() + margins.top() + margins.bottom() + extra;
}

} // namespace

SettingCard::SettingCard(SettingCardBorder::Kind kind, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 32);
    outer->setSpacing(0);
    m_border = new SettingCardBorder(kind, this);
    // The frame takes the card's width, whatever its layout would like: a card narrower than its
    // one-row layout puts its controls under the title (UpdateArrangement).
    m_border->setSizePolicy(QSizePolicy::Ignored, m_border->sizePolicy().verticalPolicy());
    outer->addWidget(m_border);
    m_grid = new QGridLayout(m_border);
    m_grid->setContentsMargins(40, 32, 40, 32);
    m_grid->setHorizontalSpacing(ColumnGap);
    m_grid->setVerticalSpacing(24);
    m_grid->setColumnStretch(1, 1);
    m_border->SetMinimumWidthRule([this] { return StackedMinimumWidth(); });
    m_border->installEventFilter(this);
}

// ---- Narrow cards ----------------------------------------------------------------------------

void SettingCard::CollectWrappingItems()
{
    if (m_wrappingCollected)
        return;
    m_wrappingCollected = true;
    int rows = 1;
    for (int i = 0; i < m_grid->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        m_grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        rows = std::max(rows, row + rowSpan);
        QLayoutItem* item = m_grid->itemAt(i);
        if (row == 0 && column == 2 && item->widget())
            m_wrapping.append({item->widget(), item->alignment()});
    }
    m_stackRow = rows;
}

int SettingCard::RowZeroWidth(bool forMinimum) const
{
    // Column by column: the icon box, the title (at most 240 wide unless its words need more),
    // the controls that wrap (wherever they stand now; left out of the minimum, which has them
    // under the title), then the other controls of the first row at their preferred width.
    QList<int> columns(std::max(4, m_grid->columnCount()), 0);
    for (int c = 0; c < m_grid->columnCount(); ++c)
        columns[c] = m_grid->columnMinimumWidth(c);
    const auto take = [&](QWidget* widget, int column) {
        int width = widget->sizeHint().width();
        if (column == 1)
            width = forMinimum ? widget->minimumSizeHint().width() : std::min(width, 240);
        width = std::max(width, widget->minimumSizeHint().width());
        columns[column] = std::max(columns[column], width);
    };
    for (const WrappingItem& item : m_wrapping) {
        if (!forMinimum && !item.Widget->isHidden())
            take(item.Widget, 2);
    }
    for (int i = 0; i < m_grid->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        m_grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        QWidget* widget = m_grid->itemAt(i)->widget();
        const bool wrapping = std::any_of(m_wrapping.cbegin(), m_wrapping.cend(),
                                          [widget](const WrappingItem& item) { return item.Widget == widget; });
        if (row == 0 && columnSpan == 1 && widget && !widget->isHidden() && !wrapping)
            take(widget, column);
    }
    int total = 0;
    int filled = 0;
    for (int width : columns) {
        total += width;
        filled += width > 0 ? 1 : 0;
    }
    total += ColumnGap * std::max(0, filled - 1);
    const QMargins margins = m_grid->contentsMargins();
    return total + margins.left() + margins.right();
}

QSize SettingCard::minimumSizeHint() const
{
    return QSize(StackedMinimumWidth(), QWidget::minimumSizeHint().height());
}

int SettingCard::OneRowWidth() const
{
    return RowZeroWidth(false);
}

int SettingCard::StackedMinimumWidth() const
{
    int wrapping = 0;
    for (const WrappingItem& item : m_wrapping) {
        if (!item.Widget->isHidden())
            wrapping = std::max(wrapping, item.Widget->minimumSizeHint().width());
    }
    const QMargins margins = m_grid->contentsMargins();
    const int underTitle = margins.left() + margins.right() + wrapping;
    return std::max(RowZeroWidth(true), underTitle);
}

void SettingCard::UpdateArrangement()
{
    CollectWrappingItems();
    // A wrapped text of the grid asks for the height of all its lines at the width it has now, so
    // the card grows with it (the grid alone measures it at the width it would like to give it).
    for (int i = 0; i < m_grid->count(); ++i) {
        auto* label = qobject_cast<QLabel*>(m_grid->itemAt(i)->widget());
        if (label && label->wordWrap() && label->width() > 0) {
            const int lines = WrappedTextHeight(label, label->width());
            if (label->minimumHeight() != lines)
                label->setMinimumHeight(lines);
        }
    }
    // The page's layout keeps the card's narrowest width from when it last asked: tell it anew
    // whenever it changed (texts set after the card joined the page change it).
    const int narrowest = StackedMinimumWidth();
    const int height = hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
    if (narrowest != m_reportedMinimumWidth || height != m_reportedHeight) {
        m_reportedMinimumWidth = narrowest;
        m_reportedHeight = height;
        updateGeometry();
    }
    if (m_wrapping.isEmpty())
        return;
    // A little room to spare before the controls go back beside the title, so that a scroll bar
    // coming and going does not flip the card back and forth.
    const int oneRow = OneRowWidth();
    const bool stacked = m_stacked ? m_border->width() < oneRow + RearrangeMargin : m_border->width() < oneRow;
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    for (const WrappingItem& item : std::as_const(m_wrapping)) {
        m_grid->removeWidget(item.Widget);
        // Under the title a control that can grow takes the whole width; the others keep theirs.
        const bool grows = (item.Widget->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)
                           || (item.Widget->layout() && (item.Widget->layout()->expandingDirections() & Qt::Horizontal));
        if (stacked)
            m_grid->addWidget(item.Widget, m_stackRow, 0, 1, std::max(1, m_grid->columnCount()),
                              grows ? Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        else
            m_grid->addWidget(item.Widget, 0, 2, item.Alignment);
    }
    // The card's height changes with the arrangement: the page lays itself out anew.
    m_grid->invalidate();
    m_border->updateGeometry();
    updateGeometry();
}

void SettingCard::SettleArrangement()
{
    UpdateArrangement();
    m_grid->activate();
    if (layout())
        layout()->activate();
}

bool SettingCard::eventFilter(QObject* watched, QEvent* event)
{
    // The arrangement changes after the layout pass that resized the card, never inside it: a
    // scroll area sizing its content would otherwise see the card's height change under it.
    if (watched == m_border && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        && !m_arrangementPending) {
        m_arrangementPending = true;
        QMetaObject::invokeMethod(this, [this] {
            m_arrangementPending = false;
            UpdateArrangement();
        }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void SettingCard::AddIconAndTitle(FontAwesomeIcon*& icon, QLabel*& title)
{
    QWidget* box = SettingCardLook::CreateVisualBox(m_border, icon);
    icon->setProperty("ForegroundBrush", QStringLiteral("ApplicationAccentBrush"));
    m_grid->addWidget(box, 0, 0, Qt::AlignVCenter);
    SetVisualColumnWidth(100 + 64);
    title = SettingCardLook::CreateTitleText(m_border);
    // The title fills its cell and centres its lines itself, so a wrapped title gets the height
    // of all its lines.
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->addWidget(title, 0, 1);
}

void SettingCard::SetVisualColumnWidth(int distance)
{
    m_grid->setColumnMinimumWidth(0, distance - ColumnGap);
}

void SettingCard::ApplyOwnCursor(bool on)
{
    CursorStateUtilities::ApplyCursor(this, on);
}

void SettingCard::ApplyPlainCardCursor(bool on, QWidget* button)
{
    ApplyOwnCursor(on);
    CursorStateUtilities::ApplyCursor(m_border, on);
    CursorStateUtilities::ApplyCursor(button, on, CursorStateUtilities::HandCursor());
}

bool SettingCard::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        SettingCardLook::RefreshBrushedTexts(this);
    return QWidget::event(event);
}

} // namespace qzo
