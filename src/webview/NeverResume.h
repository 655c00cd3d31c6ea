#pragma once

#include <coroutine>

namespace qzo {

// An awaiter that never resumes: the waiting coroutine and the chain above it stay suspended for
// good. Work whose host object died while it waited stops here instead of running on freed objects.
struct NeverResume
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

}  // namespace qzo
