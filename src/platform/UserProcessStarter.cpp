/*
 * Forks a child that gives up its privileges step by step and then executes the program, while the
 * parent waits on a pipe for the outcome. The strings, arrays and limits the child needs are built
 * before the fork. A failing step in the child sends its number and errno through the pipe; a
 * successful exec closes the pipe with nothing written. The parent turns either outcome into a
 * Result and reaps a child that failed.
 */
#include "platform/UserProcessStarter.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qzo {

namespace {

// A null-terminated array of C strings over storage that outlives the fork.
class CStringArray
{
public:
    explicit CStringArray(std::vector<std::string> strings)
        : m_strings(std::move(strings))
    {
        // The pointers are taken only after the strings are in their final place, as a short
        // string keeps its text inside the object and would take it along when moved.
        for (std::string& text : m_strings) {
            m_pointers.push_back(text.data());
        }
        m_pointers.push_back(nullptr);
    }
    char* const* Data() const { return m_pointers.data(); }

private:
    std::vector<std::string> m_strings;
    std::vector<char*> m_pointers;
};

std::string Encoded(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

// What the child sends through the pipe. Both ends are the same binary, so the raw bytes can be
// read back as they are, and a record this small is written to a pipe in one piece.
struct ChildFailure
{
    int step;
    int error;
};

// In the child: tell the parent which step failed and end without running anything else.
[[noreturn]] void FailChild(int reportFd, UserProcessStarter::Step step)
{
    // errno is copied first, before write() can change it.
    const ChildFailure failure{static_cast<int>(step), errno};
    ssize_t written;
    do {
        written = ::write(reportFd, &failure, sizeof failure);
    } while (written < 0 && errno == EINTR);
    ::_exit(127);
}

// In the child: close every descriptor from `first` on except `keep`; `highest` bounds the search
// where the kernel cannot close a range at once.
void CloseDescriptorsFrom(unsigned int first, unsigned int keep, unsigned int highest)
{
    // An empty range counts as done: with `first` and `keep` both 3, the lower range would be 3 to
    // 2. When close_range() fails, the descriptors are closed one by one up to `highest`.
    const auto closeRange = [highest](unsigned int from, unsigned int to) {
        if (from > to || ::close_range(from, to, 0) == 0) {
            return;
        }
        for (unsigned int fd = from; fd <= std::min(to, highest); ++fd) {
            ::close(static_cast<int>(fd));
        }
    };
    // With `first` 3 and `keep` 7, this closes 3 to 6 and then everything from 8 up.
    closeRange(first, keep - 1);
    closeRange(keep + 1, ~0U);
}

} // namespace

UserProcessStarter::Result UserProcessStarter::Start(const Request& request)
{
    Result result;
    // The program's own path goes first as argv[0], since the request's arguments do not include
    // it.
    std::vector<std::string> arguments{Encoded(request.Executable)};
    for (const QString& argument : request.Arguments) {
        arguments.push_back(Encoded(argument));
    }
    std::vector<std::string> environment;
    for (const QString& entry : request.Environment) {
        environment.push_back(Encoded(entry));
    }
    const CStringArray argv(std::move(arguments));
    const CStringArray envp(std::move(environment));
    const std::string executable = Encoded(request.Executable);
    const std::string workingDirectory = Encoded(request.WorkingDirectory);
    const std::vector<gid_t> groups = request.Groups;
    rlimit descriptorLimit{};
    // The highest number a descriptor can have under the current limit: 1023 for a limit of 1024.
    // The cap of 1 << 20 keeps the one-by-one closing loop bounded, and 65535 serves when the
    // limit is unknown or infinite.
    const unsigned int highestDescriptor =
        ::getrlimit(RLIMIT_NOFILE, &descriptorLimit) == 0 && descriptorLimit.rlim_cur != RLIM_INFINITY
            ? static_cast<unsigned int>(std::min<rlim_t>(descriptorLimit.rlim_cur, 1 << 20)) - 1
            : 65535;
    sigset_t noSignals;
    sigemptyset(&noSignals);

    const int nullDevice = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullDevice < 0) {
        result.FailedStep = Step::Prepare;
        result.Error = errno;
        return result;
    }
    std::array<int, 2> report{};
    // Close-on-exec on the write end is what makes a successful execve() visible: the pipe closes
    // and the parent reads end of file.
    if (::pipe2(report.data(), O_CLOEXEC) != 0) {
        result.FailedStep = Step::Prepare;
        result.Error = errno;
        ::close(nullDevice);
        return result;
    }

    if (report[1] <= STDERR_FILENO) {  // keep it clear of the standard descriptors the child replaces
        const int moved = ::fcntl(report[1], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(report[1]);
        report[1] = moved;
        if (moved < 0) {
            result.FailedStep = Step::Prepare;
            result.Error = errno;
            ::close(report[0]);
            ::close(nullDevice);
            return result;
        }
    }

    // Only the forking thread exists in the child. A lock another thread held at this moment, such
    // as the allocator's, would stay locked there, so nothing from here to execve() may allocate
    // memory.
    const pid_t child = ::fork();
    if (child == 0) {
        const int reportFd = report[1];
        // Signals ignored or blocked here would stay so in the program.
        struct sigaction defaultAction{};
        defaultAction.sa_handler = SIG_DFL;
        // The call fails for SIGKILL and SIGSTOP, whose action cannot be changed, so its result is
        // not checked.
        for (int signal = 1; signal < NSIG; ++signal) {
            ::sigaction(signal, &defaultAction, nullptr);
        }
        ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
        ::setsid();  // out of this process's session and away from its terminal

        // The groups and the group id must change before the user id: once setuid() has given up
        // root, the process may no longer set either.
        if (::setgroups(groups.size(), groups.data()) != 0) {
            FailChild(reportFd, Step::Groups);
        }
        if (::setgid(request.GroupId) != 0) {
            FailChild(reportFd, Step::GroupId);
        }
        if (::setuid(request.UserId) != 0) {
            FailChild(reportFd, Step::UserId);
        }
        // Checks that the real and effective ids all took effect. These getters do not set errno,
        // so it is set by hand for the report.
        if (::getuid() != request.UserId || ::geteuid() != request.UserId || ::getgid() != request.GroupId
            || ::getegid() != request.GroupId) {
            errno = EPERM;
            FailChild(reportFd, Step::UserId);
        }
        for (int standard = 0; standard <= 2; ++standard) {
            if (::dup2(nullDevice, standard) < 0) {
                FailChild(reportFd, Step::Descriptors);
            }
        }
        // The report descriptor is spared so that a failing chdir() or execve() can still be told
        // to the parent.
        CloseDescriptorsFrom(3, static_cast<unsigned int>(reportFd), highestDescriptor);
        // This comes after the change of user, so access to the folder is judged by that user's
        // rights.
        if (::chdir(workingDirectory.c_str()) != 0) {
            FailChild(reportFd, Step::WorkingDirectory);
        }
        ::execve(executable.c_str(), argv.Data(), envp.Data());
        FailChild(reportFd, Step::Exec);
    }

    // fork()'s errno is saved before the close calls can replace it. The parent must close its own
    // write end here, or the read below would never see end of file.
    const int forkError = errno;
    ::close(report[1]);
    ::close(nullDevice);
    if (child < 0) {
        ::close(report[0]);
        result.FailedStep = Step::Fork;
        result.Error = forkError;
        return result;
    }

    // The report pipe closes on exec without a word; a failed step writes its number first.
    ChildFailure failure{};
    ssize_t received;
    do {
        received = ::read(report[0], &failure, sizeof failure);
    } while (received < 0 && errno == EINTR);
    ::close(report[0]);
    if (received == 0) {
        result.Started = true;
        result.ProcessId = child;
        return result;
    }
    // A child that reported a failure is about to exit; collecting it here keeps it from staying
    // behind as a zombie.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (received == static_cast<ssize_t>(sizeof failure)) {
        result.FailedStep = static_cast<Step>(failure.step);
        result.Error = failure.error;
    } else {
        result.FailedStep = Step::Exec;
        result.Error = received < 0 ? errno : EIO;
    }
    return result;
}

} // namespace qzo
