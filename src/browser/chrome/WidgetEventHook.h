#pragma once

#include <QObject>

#include <functional>

namespace qzo {

// Watches another object's events with a function; the function returns true to consume one.
class WidgetEventHook : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<bool(QObject* watched, QEvent* event)>;

    WidgetEventHook(QObject* parent, Handler handler);
    void Watch(QObject* watched);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};

} // namespace qzo
