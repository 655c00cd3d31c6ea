#pragma once

#include <QApplication>

namespace qzo {

// The Qt application of the program. An exception that escapes an event handler, a
// timer or a posted call on the UI thread is caught here and logged; the event
// counts as not handled and the program runs on.
class ExceptionSafeApplication : public QApplication
{
    Q_OBJECT

public:
    ExceptionSafeApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qzo
