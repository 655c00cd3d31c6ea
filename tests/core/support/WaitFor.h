#pragma once

#include <QDeadlineTimer>
#include <QFuture>
#include <QThread>
#include <QCoreApplication>

// Runs the event loop until the future finished or the deadline passed; true when it finished.
template<typename T>
bool WaitForFuture(const QFuture<T>& future, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!future.isFinished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return future.isFinished();
}
