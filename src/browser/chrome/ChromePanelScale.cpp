/*
 * Scales a panel and its descendants from recorded unscaled values, so repeated scaling never
 * builds on a scaled result: 30 becomes 45 at 1.5 and then 60 at 2, not 90. Apply visits the
 * widgets; the first visit to a widget or its layout records the base values, and later visits
 * compute from them. Style sheets can change in between, so an event filter takes an outside sheet
 * as the new base and scales it at once.
 */
#include "browser/chrome/ChromePanelScale.h"

#include "core/icons/FontAwesomeIcon.h"

#include <QEvent>
#include <QLayout>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

constexpr int Unbounded = QWIDGETSIZE_MAX;

// Zero, negative and unbounded values mean no limit or a default in Qt, so they pass unchanged.
// Others are rounded and stay at least 1: 30 at 1.25 gives 38, and 1 at 0.3 gives 1 instead of
// turning into "no limit".
int ScaleBound(int value, double scale)
{
    if (value <= 0 || value >= Unbounded)
        return value;
    return std::max(1, int(std::lround(value * scale)));
}

} // namespace

ChromePanelScale::ChromePanelScale(QWidget* panel, QObject* parent)
    : QObject(parent)
    , m_panel(panel)
{
}

QString ChromePanelScale::ScaleFontSizes(const QString& styleSheet, double scale)
{
    // The three groups are the property with its colon, the number and the unit, so just the
    // number is rewritten.
    static const QRegularExpression fontSize(QStringLiteral("(font-size\\s*:\\s*)(\\d+(?:\\.\\d+)?)(px|pt)"));
    QString result;
    qsizetype last = 0;
    for (auto it = fontSize.globalMatch(styleSheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += styleSheet.mid(last, match.capturedStart() - last);
        // Sizes become whole numbers of at least 1: "font-size: 13px" at 1.5 becomes "font-size:
        // 20px".
        const double size = std::max(1.0, std::round(match.captured(2).toDouble() * scale));
        result += match.captured(1) + QString::number(size) + match.captured(3);
        last = match.capturedEnd();
    }
    return result + styleSheet.mid(last);
}

int ChromePanelScale::Scaled(int value) const
{
    return ScaleBound(value, m_scale);
}

void ChromePanelScale::Apply(double scale)
{
    // A scale that is not finite or not above zero counts as 1. It is stored even without a panel,
    // so Scaled() can still use it.
    m_scale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    if (!m_panel)
        return;
    ApplyToWidget(m_panel);
    // The search is recursive. Widgets added to the panel later are picked up by the next Apply.
    const QList<QWidget*> parts = m_panel->findChildren<QWidget*>();
    for (QWidget* part : parts)
        ApplyToWidget(part);
}

void ChromePanelScale::ApplyToWidget(QWidget* widget)
{
    // The base must be read before anything below changes the widget, or a scaled size would be
    // recorded as the unscaled one.
    auto found = m_widgets.find(widget);
    if (found == m_widgets.end()) {
        WidgetBase base;
        base.MinimumSize = widget->minimumSize();
        base.MaximumSize = widget->maximumSize();
        if (auto* icon = qobject_cast<FontAwesomeIcon*>(widget))
            base.IconSize = icon->FontSize();
        base.StyleSheet = widget->styleSheet();
        found = m_widgets.insert(widget, base);
        widget->installEventFilter(this);
        // Entries are keyed by address, so a destroyed widget must leave the map before a new one
        // can get the same address and its old base.
        connect(widget, &QObject::destroyed, this, [this, widget] { m_widgets.remove(widget); });
    }
    WidgetBase& base = *found;
    // Equal minimum and maximum sizes scale to equal values, so a fixed size stays fixed.
    widget->setMinimumSize(Scaled(base.MinimumSize.width()), Scaled(base.MinimumSize.height()));
    widget->setMaximumSize(Scaled(base.MaximumSize.width()), Scaled(base.MaximumSize.height()));
    auto* icon = qobject_cast<FontAwesomeIcon*>(widget);
    if (icon && icon->FontSize() != base.IconSize * m_scale)
        icon->SetFontSize(base.IconSize * m_scale);
    ApplyStyleSheet(widget, base);
    if (widget->layout())
        ApplyToLayout(widget->layout());
}

void ChromePanelScale::ApplyToLayout(QLayout* layout)
{
    auto found = m_layouts.find(layout);
    if (found == m_layouts.end()) {
        LayoutBase base;
        base.Margins = layout->contentsMargins();
        base.Spacing = layout->spacing();
        // Gaps are recorded in item order, without the widgets between them. The loop below counts
        // spacers the same way to match each with its base.
        for (int i = 0; i < layout->count(); ++i) {
            if (QSpacerItem* gap = layout->itemAt(i)->spacerItem())
                base.Gaps.append(gap->sizeHint());
        }
        found = m_layouts.insert(layout, base);
        connect(layout, &QObject::destroyed, this, [this, layout] { m_layouts.remove(layout); });
    }
    const LayoutBase& base = *found;
    bool gapsChanged = false;
    int gap = 0;
    for (int i = 0; i < layout->count() && gap < base.Gaps.size(); ++i) {
        QSpacerItem* spacer = layout->itemAt(i)->spacerItem();
        if (!spacer)
            continue;
        const QSize size = base.Gaps.at(gap++);
        const QSize scaled(Scaled(size.width()), Scaled(size.height()));
        if (spacer->sizeHint() == scaled)
            continue;
        // Stretches keep their policy; fixed gaps grow with the scale.
        const QSizePolicy policy = spacer->sizePolicy();
        spacer->changeSize(scaled.width(), scaled.height(), policy.horizontalPolicy(), policy.verticalPolicy());
        gapsChanged = true;
    }
    // Margins and spacing lay the strip out again by themselves when they change; gaps do not.
    if (gapsChanged)
        layout->invalidate();
    layout->setContentsMargins(Scaled(base.Margins.left()), Scaled(base.Margins.top()), Scaled(base.Margins.right()),
                               Scaled(base.Margins.bottom()));
    // A negative spacing means the style's default and zero means none, so neither is scaled.
    if (base.Spacing > 0)
        layout->setSpacing(Scaled(base.Spacing));
}

void ChromePanelScale::ApplyStyleSheet(QWidget* widget, WidgetBase& base)
{
    if (base.StyleSheet.isEmpty())
        return;
    // Written is set before the sheet is applied, so the event filter can recognise this class's
    // own text later.
    base.Written = ScaleFontSizes(base.StyleSheet, m_scale);
    if (widget->styleSheet() == base.Written)
        return;
    // setStyleSheet can send StyleChange before it returns; the flag keeps the event filter from
    // taking that for an outside change.
    m_writing = true;
    widget->setStyleSheet(base.Written);
    m_writing = false;
}

bool ChromePanelScale::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::StyleChange && !m_writing) {
        auto* widget = static_cast<QWidget*>(watched);
        auto found = m_widgets.find(widget);
        // StyleChange also comes when the text is the same, so the sheet is compared with both
        // known ones. A sheet equal to the scaled or the unscaled text is not a new look.
        if (found != m_widgets.end() && widget->styleSheet() != found->Written && widget->styleSheet() != found->StyleSheet) {
            // A new look from elsewhere: it is the unscaled one from now on.
            found->StyleSheet = widget->styleSheet();
            ApplyStyleSheet(widget, *found);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qzo
