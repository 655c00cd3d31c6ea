#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <vector>

namespace qzo {

// Starts a program as another user (this process must be root): in a child process it takes on the
// user's groups, group and user id, changes to the working folder, keeps none of this process's
// descriptors (the standard ones read and write the null device) and replaces itself with the
// program. Everything is prepared before the child is forked, which then calls async-signal-safe
// functions only. A failing step ends the child before the program runs.
class UserProcessStarter
{
public:
    enum class Step
    {
        None,
        Prepare,  // in this process, before the child exists
        Fork,
        Groups,
        GroupId,
        UserId,
        Descriptors,
        WorkingDirectory,
        Exec,
    };

    struct Request
    {
        uid_t UserId = 0;
        gid_t GroupId = 0;
        std::vector<gid_t> Groups;
        QString Executable;
        QStringList Arguments;    // without the program itself
        QStringList Environment;  // "NAME=value" entries, the whole environment of the program
        QString WorkingDirectory;
    };

    struct Result
    {
        bool Started = false;
        pid_t ProcessId = -1;  // of the started program
        Step FailedStep = Step::None;
        int Error = 0;  // the system's error number of the failed step
    };

    // Returns once the program runs (or the start failed); the program is not waited for.
    static Result Start(const Request& request);
};

} // namespace qzo
