/*
 * Speaks messages through the accessible name of a tiny label. It is made invisible by zero
 * opacity and not by hiding, so for Qt it remains a shown widget.
 */
#include "settingsui/LiveRegionLabel.h"

#include "core/UiDispatcher.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>

namespace qzo {

LiveRegionLabel::LiveRegionLabel(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("StatusText"));
    setFixedSize(1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* invisible = new QGraphicsOpacityEffect(this);
    invisible->setOpacity(0);
    setGraphicsEffect(invisible);
}

void LiveRegionLabel::Announce(const QString& text)
{
    clear();
    // The name is emptied along with the text because the later event reports a name change.
    setAccessibleName(QString());
    UiDispatcher::Post(this, [this, text] {
        setText(text);
        setAccessibleName(text);
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }, UiPriority::Input);
}

} // namespace qzo
