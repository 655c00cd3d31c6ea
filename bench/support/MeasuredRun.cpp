// Runs one command and writes its peak resident memory and exit status to a file:
//   qzo_bench_measured_run RESULT_FILE PROGRAM [ARGUMENTS...]
// The benchmarks start their children through this small process. A child forked straight from
// a benchmark starts as a copy of it, and the kernel counts the copy's resident pages in the
// child's peak even after exec, so every tool measured would weigh at least as much as the
// benchmark itself. Forked from here, that floor is this program's few pages.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RESULT_FILE PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const pid_t child = fork();
    if (child < 0)
        return 3;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0)
        return 3;
    std::FILE* result = std::fopen(argv[1], "w");
    if (result == nullptr)
        return 3;
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // ru_maxrss is in kilobytes on Linux.
    std::fprintf(result, "%ld %d\n", usage.ru_maxrss, exitCode);
    return std::fclose(result) == 0 ? 0 : 3;
}
