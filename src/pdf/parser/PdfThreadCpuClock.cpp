/*
 * Adds the seconds and nanoseconds of POSIX clock_gettime into one duration, or returns zero when
 * the call fails.
 */
#include "pdf/parser/PdfThreadCpuClock.h"

#include <time.h>

namespace qzo {

std::chrono::nanoseconds PdfThreadCpuClock::ThreadCpuTime() const noexcept
{
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return std::chrono::nanoseconds::zero();
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace qzo
