/*
 * Draws the strip of three tabs that floats over the page and passes their clicks on as signals.
 * It makes no decisions: its owner pushes in texts, marks and cursor through UpdateState, the
 * scale through UpdateScale and the place through UpdateBounds. Margins and style sheets are
 * rebuilt as a whole by ApplyLooks from the marks, the scale and the selection brush, so it has to
 * run after a change to any of these.
 */
#include "reading/ReadingTabOverlayWindow.h"

#include "reading/ReadingTabGeometry.h"

#include "core/cursors/CursorStateUtilities.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

// The button's dynamic property is the only record of its mark; a button that never had it set
// reads as unmarked.
const char* const MarkedProperty = "qzoMarked";

} // namespace

ReadingTabOverlayWindow::ReadingTabOverlayWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReadingTabOverlayWindow"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // An explicit minimum keeps the layout from imposing its own, so UpdateBounds can make the
    // window smaller than the strip. It stays one pixel in size until the first placement.
    setMinimumSize(1, 1);
    resize(1, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("ReadingTabPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    // The alignment keeps the panel at its own size, centred at the top, and the window around it
    // stays transparent.
    root->addWidget(m_panel, 0, Qt::AlignHCenter | Qt::AlignTop);
    root->addStretch(1);
    m_row = new QHBoxLayout(m_panel);
    m_original = CreateTabButton();
    m_reading = CreateTabButton();
    m_close = CreateTabButton();
    m_original->setObjectName(QStringLiteral("OriginalViewTabButton"));
    m_reading->setObjectName(QStringLiteral("ReadingViewTabButton"));
    m_close->setObjectName(QStringLiteral("CloseReadingTabButton"));
    for (QPushButton* tab : {m_original, m_reading, m_close})
        m_row->addWidget(tab);
    connect(m_original, &QPushButton::clicked, this, &ReadingTabOverlayWindow::OriginalClicked);
    connect(m_reading, &QPushButton::clicked, this, &ReadingTabOverlayWindow::ReadingClicked);
    connect(m_close, &QPushButton::clicked, this, &ReadingTabOverlayWindow::CloseClicked);
    // Only now, because it uses the row and all three buttons.
    ApplyLooks();
    ApplyApplicationCursor(false);
    ApplyNonActivatingWindowStyle();
}

QPushButton* ReadingTabOverlayWindow::CreateTabButton()
{
    auto* tab = new QPushButton(m_panel);
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setCursor(CursorStateUtilities::HandCursor());
    return tab;
}

void ReadingTabOverlayWindow::ApplyNonActivatingWindowStyle()
{
    // A child of the main window that shows without activating and whose tabs take no focus: a
    // click on a tab leaves the keyboard where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    for (QWidget* part : {static_cast<QWidget*>(this), m_panel, static_cast<QWidget*>(m_original),
             static_cast<QWidget*>(m_reading), static_cast<QWidget*>(m_close)})
        part->setFocusPolicy(Qt::NoFocus);
}

void ReadingTabOverlayWindow::UpdateBounds(QPointF screenPosition, double width, double height)
{
    const QPoint global(qRound(screenPosition.x()), qRound(screenPosition.y()));
    // Without a parent this is a top-level window, and screen coordinates are already the right
    // ones.
    const QPoint local = parentWidget() ? parentWidget()->mapFromGlobal(global) : global;
    // Sizes are rounded up, not to nearest, so that a width of 467.2 becomes 468 and the strip
    // loses no edge.
    const int w = std::max(1, int(std::ceil(width)));
    const int h = std::max(1, int(std::ceil(height)));
    setGeometry(local.x(), local.y(), w, h);
    // Siblings raised since the last placement would otherwise cover the tabs.
    raise();
}

void ReadingTabOverlayWindow::UpdateScale(double scale)
{
    m_scale = std::max(ReadingTabGeometry::MinimumScale, scale);
    ApplyLooks();
}

void ReadingTabOverlayWindow::UpdateState(const QString& originalText, const QString& readingText,
    const QString& closeText, bool showReadingTab, bool showCloseTab, bool readingSelected, bool closeActive,
    const QBrush& selection, bool useApplicationCursor)
{
    m_original->setText(originalText);
    m_reading->setText(readingText);
    m_close->setText(closeText);
    // A hidden tab also drops out of the row's layout, so the panel's size hint shrinks with it.
    m_reading->setVisible(showReadingTab);
    m_close->setVisible(showCloseTab);
    // The brush and the marks are both stored before ApplyLooks, which takes backgrounds and text
    // colours from them.
    m_selection = selection;
    // While a close is under way only the close tab is marked.
    SetMarked(m_original, !readingSelected && !closeActive);
    SetMarked(m_reading, readingSelected && !closeActive);
    SetMarked(m_close, closeActive);
    ApplyLooks();
    ApplyApplicationCursor(useApplicationCursor);
}

bool ReadingTabOverlayWindow::IsMarked(const QPushButton* tab) const
{
    return tab && tab->property(MarkedProperty).toBool();
}

QColor ReadingTabOverlayWindow::TextColor(const QPushButton* tab) const
{
    // An unmarked tab is transparent over the nearly black panel, where white can be read.
    if (!IsMarked(tab))
        return Qt::white;
    // White text on a light selection (white when no accent is set) could not be read.
    const QColor selection = m_selection.color();
    // Weighted by how bright each channel looks: white gives 1.0 and pure green 0.7152, so both
    // get black text, while pure blue gives 0.0722 and gets white.
    const double luminance = 0.2126 * selection.redF() + 0.7152 * selection.greenF() + 0.0722 * selection.blueF();
    return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

void ReadingTabOverlayWindow::SetMarked(QPushButton* tab, bool marked)
{
    tab->setProperty(MarkedProperty, marked);
}

void ReadingTabOverlayWindow::ApplyLooks()
{
    // Widgets have no layout transform: the scale sizes the strip's text, spacing and corners.
    const auto scaled = [this](double value) { return std::max(1, qRound(value * m_scale)); };
    m_row->setContentsMargins(scaled(PanelPadding), scaled(PanelPadding), scaled(PanelPadding), scaled(PanelPadding));
    m_row->setSpacing(scaled(TabSpacing));
    // The same margin that OverlayWindowSize adds to the height: 12 becomes 18 at scale 1.5, and 1
    // at scale 0.1.
    if (auto* root = qobject_cast<QVBoxLayout*>(layout()))
        root->setContentsMargins(0, scaled(ReadingTabGeometry::BarTopMargin), 0, 0);
    // Selected by object name, so the panel's background does not spread to the buttons inside it.
    m_panel->setStyleSheet(QStringLiteral("#ReadingTabPanel { background: rgba(0, 0, 0, 240); border-radius: %1px; }")
                               .arg(scaled(CornerRadius)));
    const QColor selection = m_selection.color();
    for (QPushButton* tab : {m_original, m_reading, m_close}) {
        // HexArgb keeps the selection's alpha, which the plain name() would drop.
        const QString background = IsMarked(tab) ? selection.name(QColor::HexArgb) : QStringLiteral("transparent");
        // Each arg() fills the lowest number still left, not the next marker in the text, so the
        // colour, %6, comes last in the chain although it stands second in the sheet.
        tab->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %6; font-size: %2px; font-weight: 600;"
                                          " padding: %3px %4px; border: none; border-radius: %5px; }")
                               .arg(background)
                               .arg(scaled(TabFontSize))
                               .arg(scaled(TabPaddingY))
                               .arg(scaled(TabPaddingX))
                               .arg(scaled(CornerRadius))
                               .arg(TextColor(tab).name()));
    }
}

void ReadingTabOverlayWindow::ApplyApplicationCursor(bool on)
{
    for (QWidget* part : {static_cast<QWidget*>(this), m_panel})
        CursorStateUtilities::ApplyCursor(part, on);
    // Handled apart from the panel because the tabs pass the hand cursor along as their own.
    for (QPushButton* tab : {m_original, m_reading, m_close})
        CursorStateUtilities::ApplyCursor(tab, on, CursorStateUtilities::HandCursor());
}

} // namespace qzo
