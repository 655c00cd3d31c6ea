#include "settingsui/LiveRegionLabel.h"
#include "settingsui/cards/SettingCard.h"
#include "settingsui/cards/FocusMarkOverlay.h"
#include "views/PanelSurfaceFixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

using namespace qzo;
using namespace qzo::test;

namespace {

// A widget that takes part in the page's layout (the live regions and the focus mark lie over it).
bool IsLaidOut(const QWidget* widget)
{
    return widget->isVisible() && !qobject_cast<const LiveRegionLabel*>(widget)
           && !qobject_cast<const FocusMarkOverlay*>(widget) && widget->width() > 1;
}

// Where the label's text is drawn, in the label's coordinates: its lines as the label lays them
// out (alignment, word wrap, margins), not the label's whole box.
QRect DrawnTextRect(const QLabel* label)
{
    QRect area = label->contentsRect();
    area.adjust(label->margin(), label->margin(), -label->margin(), -label->margin());
    int flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    return label->fontMetrics().boundingRect(area, flags, label->text());
}

bool IsText(const QWidget* widget)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label && !label->text().trimmed().isEmpty() && label->pixmap().isNull();
}

// What a card shows, each part with the rectangle it covers in the card frame's coordinates:
// every text by its drawn lines, every other part (icon boxes, switches, swatches, buttons) that
// holds no text by its box. Containers of texts (rows, panels) are left out: their parts count.
struct CardPart
{
    QWidget* Widget;
    QRect Area;
    bool Text;
};

QList<CardPart> DrawnParts(SettingCardBorder* frame)
{
    QList<CardPart> parts;
    for (QWidget* widget : frame->findChildren<QWidget*>()) {
        bool shown = IsLaidOut(widget);
        for (QWidget* w = widget->parentWidget(); shown && w != frame; w = w->parentWidget())
            shown = w->isVisible();
        if (!shown)
            continue;
        if (IsText(widget)) {
            auto* label = static_cast<QLabel*>(widget);
            parts.append({widget, DrawnTextRect(label).translated(label->mapTo(frame, QPoint(0, 0))), true});
            continue;
        }
        // A box that paints itself counts whole; a plain container of texts by its parts.
        const QList<QLabel*> inside = widget->findChildren<QLabel*>();
        const bool paintsItself = !widget->property("BackdropBrush").isNull() || widget->objectName() == QStringLiteral("VisualBox");
        if (!paintsItself && std::any_of(inside.cbegin(), inside.cend(), [](QLabel* label) { return label->isVisible() && IsText(label); }))
            continue;
        parts.append({widget, QRect(widget->mapTo(frame, QPoint(0, 0)), widget->size()), false});
    }
    return parts;
}

// The window widths the small-screen checks run at: what a window gets on a 1024 x 768 screen
// (its frame takes some), the screen's width, and a little wider. Whether a text meets its
// neighbour depends on the exact width, so one width alone proves little.
constexpr int SmallWindowWidths[] = {1008, 1024, 1040};

class PanelLayoutTest : public PanelSurfaceFixture, public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        LanguageUtilities::LoadLanguage(QString::fromLatin1(GetParam()));
        OpenPanel(QSize(1024, 768));
    }

    void TearDown() override { LanguageUtilities::LoadLanguage(QStringLiteral("en")); }

    // Everything wrong with the page as laid out now, one line each.
    QStringList LayoutFaults(const QString& page) const
    {
        QStringList faults;
        QScrollArea* viewer = m_panel->ContentScrollViewer();
        if (viewer->horizontalScrollBar()->isVisible() || m_panel->ContentPanel()->width() > viewer->viewport()->width())
        {
            faults << page + QStringLiteral(": the page is %1 wide in a panel of %2").arg(m_panel->ContentPanel()->width()).arg(viewer->viewport()->width());
        }
        for (QWidget* element : m_panel->ContentList()) {
            QList<QWidget*> widgets = element->findChildren<QWidget*>();
            widgets.prepend(element);
            for (QWidget* widget : widgets) {
                if (!IsLaidOut(widget))
                    continue;
                const QString name = page + QStringLiteral(": ") + widget->metaObject()->className() + QLatin1Char(' ')
                                     + widget->objectName();
                // Whole inside its parent, and clear of its laid-out siblings.
                if (widget != element && !widget->parentWidget()->rect().contains(widget->geometry()))
                    faults << name + QStringLiteral(" sticks out of its parent (%1 x %2 at %3, %4 in %5 x %6)")
                                         .arg(widget->width())
                                         .arg(widget->height())
                                         .arg(widget->x())
                                         .arg(widget->y())
                                         .arg(widget->parentWidget()->width())
                                         .arg(widget->parentWidget()->height());
                if (widget != element) {
                    for (QObject* other : widget->parentWidget()->children()) {
                        auto* sibling = qobject_cast<QWidget*>(other);
                        if (sibling && sibling != widget && IsLaidOut(sibling) && sibling->geometry().intersects(widget->geometry()))
                            faults << name + QStringLiteral(" overlaps ") + sibling->metaObject()->className();
                    }
                }
                // A text shows whole: wrapped within its height, or on one line within its width.
                if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty() && label->pixmap().isNull()) {
                    const QString text = QStringLiteral(" \"") + label->text() + QStringLiteral("\"");
                    if (label->wordWrap() && label->heightForWidth(label->width()) > label->height())
                        faults << name + text + QStringLiteral(" is cut off below (%1 high for %2 needed at %3 wide)")
                                                    .arg(label->height())
                                                    .arg(label->heightForWidth(label->width()))
                                                    .arg(label->width());
                    if (!label->wordWrap() && label->sizeHint().width() > label->width())
                        faults << name + text + QStringLiteral(" is cut off at the side (%1 of %2)").arg(label->width()).arg(label->sizeHint().width());
                    if (label->sizeHint().height() > label->height() && !label->wordWrap())
                        faults << name + text + QStringLiteral(" is cut off below");
                }
            }
        }
        return faults;
    }
};

// At 1024 x 768 every page shows whole in each language: no sideways scrolling, every text whole
// (cards grow in height for wrapped titles), nothing sticking out of or lying over anything else.
TEST_P(PanelLayoutTest, EveryPageShowsWholeAtTheSmallestWindow)
{
    QStringList faults;
    for (const PanelPage& page : AllPanelPages()) {
        ShowPage(page);
        faults << LayoutFaults(page.Name);
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Every text of a card keeps at least 8 px from the card's other texts and controls beside it
// (a title ran into its state word, a colour label into its swatch).
TEST_P(PanelLayoutTest, EveryCardTextKeepsItsDistanceFromTheControlsBesideIt)
{
    constexpr int Gap = 8;
    m_config.StartupPage = StartupPageKind::CustomUrl;  // shows the address text box
    QStringList faults;
    int measured = 0;
    for (const int width : SmallWindowWidths)
    for (const PanelPage& page : AllPanelPages()) {
        m_window.resize(width, 768);
        ShowPage(page);
        const QString where = page.Name + QStringLiteral(" at %1").arg(width);
        for (SettingCardBorder* frame : m_panel->ContentPanel()->findChildren<SettingCardBorder*>()) {
            if (!frame->isVisible())
                continue;
            const QList<CardPart> parts = DrawnParts(frame);
            for (const CardPart& text : parts) {
                if (!text.Text)
                    continue;
                for (const CardPart& other : parts) {
                    if (&other == &text || other.Widget->isAncestorOf(text.Widget) || text.Widget->isAncestorOf(other.Widget))
                        continue;
                    const bool sameLine = text.Area.top() <= other.Area.bottom() && other.Area.top() <= text.Area.bottom();
                    if (!sameLine)
                        continue;
                    ++measured;
                    const int gap = std::max(other.Area.left() - text.Area.right(), text.Area.left() - other.Area.right()) - 1;
                    if (gap < Gap)
                        faults << where + QStringLiteral(": \"") + static_cast<QLabel*>(text.Widget)->text()
                                      + QStringLiteral("\" is %1 px from ").arg(gap)
                                      + (other.Text ? QStringLiteral("\"") + static_cast<QLabel*>(other.Widget)->text() + QLatin1Char('"')
                                                    : QString::fromLatin1(other.Widget->metaObject()->className()) + QLatin1Char(' ')
                                                          + other.Widget->objectName());
                }
            }
        }
    }
    faults.removeDuplicates();
    EXPECT_GT(measured, 50);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A card is as tall as what it shows: its padding above and below, and no empty band (a wrapped
// title used to leave the card with an empty lower half).
TEST_P(PanelLayoutTest, EveryCardIsAsTallAsItsContent)
{
    constexpr int Padding = 32;
    constexpr int Tolerance = 2;
    QStringList faults;
    for (const int width : SmallWindowWidths)
    for (const PanelPage& page : AllPanelPages()) {
        m_window.resize(width, 768);
        ShowPage(page);
        const QString where = page.Name + QStringLiteral(" at %1").arg(width);
        for (SettingCardBorder* frame : m_panel->ContentPanel()->findChildren<SettingCardBorder*>()) {
            if (!frame->isVisible())
                continue;
            QRect content;
            for (const CardPart& part : DrawnParts(frame))
                content |= part.Area;
            if (content.isEmpty())
                continue;
            QString title;
            if (auto* label = frame->findChild<QLabel*>(QStringLiteral("TitleText")))
                title = label->text();
            if (content.top() > Padding + Tolerance || frame->height() - 1 - content.bottom() > Padding + Tolerance)
                faults << where + QStringLiteral(": the card \"%1\" is %2 high for content from %3 to %4")
                                          .arg(title)
                                          .arg(frame->height())
                                          .arg(content.top())
                                          .arg(content.bottom());
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelLayoutTest, ::testing::Values("en", "nl", "de"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
