/* Started as another user by the tests of starting processes: writes who it runs as, where, with
 * which arguments, environment and open descriptors to the file named by its first argument, one
 * "key=value" line each. */
#include <dirent.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern char** environ;

/* The exit code tells how far it came: 2 without a report path, 3 when the report cannot be
   opened, 4 when closing it fails, 0 when it was written. */
int main(int argc, char** argv)
{
    if (argc < 2) {
        return 2;
    }
    FILE* report = fopen(argv[1], "w");
    if (report == NULL) {
        return 3;
    }
    fprintf(report, "pid=%d\nuid=%u\neuid=%u\ngid=%u\negid=%u\n", (int)getpid(), (unsigned)getuid(),
            (unsigned)geteuid(), (unsigned)getgid(), (unsigned)getegid());
    gid_t groups[NGROUPS_MAX];
    /* A failure gives -1, so the loop below writes no group lines. */
    const int count = getgroups(NGROUPS_MAX, groups);
    for (int i = 0; i < count; ++i) {
        fprintf(report, "group=%u\n", (unsigned)groups[i]);
    }
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) != NULL) {
        fprintf(report, "cwd=%s\n", folder);
    }
    /* Starts at 2, as argv[1] is the report's own path. */
    for (int i = 2; i < argc; ++i) {
        fprintf(report, "arg=%s\n", argv[i]);
    }
    for (char** entry = environ; *entry != NULL; ++entry) {
        fprintf(report, "env=%s\n", *entry);
    }
    const int reportFd = fileno(report);
    DIR* descriptors = opendir("/proc/self/fd");
    if (descriptors != NULL) {
        const struct dirent* item;
        while ((item = readdir(descriptors)) != NULL) {
            const int fd = atoi(item->d_name);
            /* Leaves out the two descriptors opened here, for the report and the listing, so that
               what remains was inherited. The test on '.' is needed because atoi turns "." and
               ".." into 0, which would pass for standard input. */
            if (item->d_name[0] == '.' || fd == dirfd(descriptors) || fd == reportFd) {
                continue;
            }
            char link[64];
            char target[PATH_MAX] = "";
            snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
            const ssize_t length = readlink(link, target, sizeof target - 1);
            /* readlink adds no terminator, and its size argument above leaves room for one. On
               failure the length is -1 and the target stays empty. */
            target[length > 0 ? length : 0] = '\0';
            fprintf(report, "fd=%d %s\n", fd, target);
        }
        closedir(descriptors);
    }
    /* Stays the last line written: the reader takes it as the sign of a whole report. */
    fprintf(report, "end=1\n");
    return fclose(report) == 0 ? 0 : 4;
}
