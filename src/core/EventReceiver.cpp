#include "core/EventReceiver.h"

#include <QWidget>

namespace qzo {

QWidget* EventReceiver::AsWidget(QObject* receiver)
{
    // The widgets themselves (ours, Qt's, the engine's view widget) carry type information, so the
    // cast is sound once the meta-object has said "widget".
    return static_cast<QWidget*>(QWidget::staticMetaObject.cast(receiver));
}

const QWidget* EventReceiver::AsWidget(const QObject* receiver)
{
    return static_cast<const QWidget*>(QWidget::staticMetaObject.cast(receiver));
}

} // namespace qzo
