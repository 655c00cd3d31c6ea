#pragma once

#include <QObject>
#include <functional>

namespace qzo {

// Priorities of work posted to the UI thread, highest first.
enum class UiPriority : int
{
    Render = 2,
    Loaded = 1,
    Default = 0,
    Input = -1,
    Background = -2,
};

// Posts an action to the thread of `context` at a priority. The action is dropped
// when the context is gone by the time it would run.
class UiDispatcher
{
public:
    static void Post(QObject* context, std::function<void()> action, UiPriority priority = UiPriority::Default);
};

} // namespace qzo
