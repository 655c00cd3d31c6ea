#pragma once

class QObject;
class QWidget;

namespace qzo {

// What a filter installed on the whole application may safely learn about an event's receiver.
// Such a filter sees the events of every object, also those of the web engine's own page items:
// their classes carry no type information, so our code must not call into them (the undefined-
// behaviour checks reject even a plain qobject_cast there). The question goes to Qt's meta-object
// system, which asks the object itself; only a receiver that is a widget comes back as one.
class EventReceiver
{
public:
    static QWidget* AsWidget(QObject* receiver);
    static const QWidget* AsWidget(const QObject* receiver);
};

} // namespace qzo
