/*
 * Keeps the event loop running when a handler throws, by wrapping Qt's central event dispatch in a
 * catch for every C++ exception.
 */
#include "app/ExceptionSafeApplication.h"

#include <QLoggingCategory>

#include <exception>

namespace qzo {

namespace {
Q_LOGGING_CATEGORY(lcApp, "qzo.app")
}

// QApplication keeps the reference to argc, so argc and argv must outlive this object.
ExceptionSafeApplication::ExceptionSafeApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ExceptionSafeApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        qCWarning(lcApp) << "unhandled exception on the UI thread:" << error.what();
    } catch (...) {
        qCWarning(lcApp) << "unhandled exception of unknown type on the UI thread";
    }
    return false;
}

} // namespace qzo
