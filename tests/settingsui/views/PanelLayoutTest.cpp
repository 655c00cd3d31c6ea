#include "settingsui/LiveRegionLabel.h"
#include "settingsui/cards/SettingCard.h"
#include "settingsui/cards/FocusMarkOverlay.h"
#include "views/PanelSurfaceFixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace qzo;
using namespace qzo::test;

namespace {

// A widget that takes part in the page's layout (the live regions and the focus mark lie over it).
bool IsLaidOut(const QWidget* widget)
{
    return widget->isVisible() && !qobject_cast<const LiveRegionLabel*>(widget)
           && !qobject_cast<const FocusMarkOverlay*>(widget) && widget->width() > 1;
}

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

INSTANTIATE_TEST_SUITE_P(Languages, PanelLayoutTest, ::testing::Values("en", "nl", "de"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
