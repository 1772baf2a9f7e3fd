/* Runs a command and measures it with every process it leads to, Wine's
 * included: Wine starts each Windows process (a 32-bit program started through
 * wine64, the uninstaller's relaunched copy) in a double fork, so the process
 * that does the work is not the one wait4 on the command would report. This
 * program makes itself the child subreaper, so those processes become its
 * children and it reaps them all:
 *   measure-tree [--timeout SECONDS] [--log FILE] COMMAND [ARGS...]
 * prints "<wall s> <CPU s> <peak KiB> <exit code> <processes>": wall time until
 * the last of them ended, user + system time summed over them, the largest
 * resident set of any one of them (the program's own peak working set), the
 * command's exit code and how many processes were reaped. Wine's own system
 * processes (C:\windows\...) that a run happens to start keep running with the
 * wineserver; they are neither waited for nor counted. */
#define _GNU_SOURCE
#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static volatile sig_atomic_t timedOut;
static void onAlarm(int signal) {
    (void)signal;
    timedOut = 1;
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

/* argv[0] of a process (Wine shows the Windows path of the program there). */
static void programOf(pid_t pid, char* out, size_t size) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/cmdline", (int)pid);
    out[0] = 0;
    FILE* f = fopen(path, "r");
    if (!f)
        return;
    size_t n = fread(out, 1, size - 1, f);
    out[n] = 0;
    fclose(f);
}

static int isWineSystemProcess(pid_t pid) {
    char program[512];
    programOf(pid, program, sizeof program);
    return strncasecmp(program, "C:\\windows\\", 11) == 0;
}

/* Whether a child of ours other than Wine's system processes still runs. */
static int ownWorkRemains(void) {
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    int remains = 0;
    struct dirent* entry;
    pid_t self = getpid();
    while (!remains && (entry = readdir(proc))) {
        if (!isdigit((unsigned char)entry->d_name[0]))
            continue;
        char path[300], stat[512];
        snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
        FILE* f = fopen(path, "r");
        if (!f)
            continue;
        size_t n = fread(stat, 1, sizeof stat - 1, f);
        fclose(f);
        stat[n] = 0;
        /* "pid (comm) state ppid ...": comm may hold blanks and parentheses. */
        char* close = strrchr(stat, ')');
        char state = 0;
        int parent = 0;
        if (!close || sscanf(close + 1, " %c %d", &state, &parent) != 2 || parent != self)
            continue;
        /* A process that has ended is still to be reaped and counted. */
        if (state == 'Z' || !isWineSystemProcess(atoi(entry->d_name)))
            remains = 1;
    }
    closedir(proc);
    return remains;
}

int main(int argc, char** argv) {
    int timeout = 0;
    const char* logPath = NULL;
    int at = 1;
    while (at + 1 < argc && argv[at][0] == '-' && argv[at][1] == '-') {
        if (!strcmp(argv[at], "--timeout"))
            timeout = atoi(argv[at + 1]);
        else if (!strcmp(argv[at], "--log"))
            logPath = argv[at + 1];
        else
            break;
        at += 2;
    }
    if (at >= argc) {
        fprintf(stderr, "usage: measure-tree [--timeout SECONDS] [--log FILE] COMMAND [ARGS...]\n");
        return 2;
    }
    FILE* log = logPath ? fopen(logPath, "a") : NULL;
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        perror("measure-tree: PR_SET_CHILD_SUBREAPER");
        return 2;
    }
    struct sigaction alarmAction;
    memset(&alarmAction, 0, sizeof alarmAction);
    alarmAction.sa_handler = onAlarm; /* no SA_RESTART: wait4 returns EINTR */
    sigaction(SIGALRM, &alarmAction, NULL);

    double begin = now();
    pid_t command = fork();
    if (command < 0) {
        perror("measure-tree: fork");
        return 2;
    }
    if (command == 0) {
        execvp(argv[at], argv + at);
        perror("measure-tree: exec");
        _exit(127);
    }
    if (timeout > 0)
        alarm((unsigned)timeout);

    double cpu = 0, end = begin;
    long peakKib = 0;
    int exitCode = -1, processes = 0, commandEnded = 0;
    for (;;) {
        siginfo_t info;
        memset(&info, 0, sizeof info);
        /* Peek first: the name of a zombie can still be read before it is reaped. */
        if (waitid(P_ALL, 0, &info, WEXITED | WNOWAIT) != 0) {
            if (errno == EINTR && timedOut)
                break;
            if (errno == EINTR)
                continue;
            break; /* ECHILD: nothing left */
        }
        char comm[64] = "";
        if (log) {
            char path[64];
            snprintf(path, sizeof path, "/proc/%d/comm", (int)info.si_pid);
            FILE* f = fopen(path, "r");
            if (f) {
                if (!fgets(comm, sizeof comm, f))
                    comm[0] = 0;
                comm[strcspn(comm, "\n")] = 0;
                fclose(f);
            }
        }
        int status = 0;
        struct rusage usage;
        pid_t pid = wait4(info.si_pid, &status, 0, &usage);
        if (pid <= 0)
            continue;
        end = now();
        ++processes;
        double used = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                      usage.ru_stime.tv_usec / 1e6;
        cpu += used;
        if (usage.ru_maxrss > peakKib)
            peakKib = usage.ru_maxrss;
        if (log)
            fprintf(log, "  pid %d %-16s %.3f s CPU %ld KiB peak, ended at %.3f s\n", (int)pid, comm, used,
                    usage.ru_maxrss, end - begin);
        if (pid == command) {
            commandEnded = 1;
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (commandEnded && !ownWorkRemains())
            break;
    }
    if (timedOut) {
        fprintf(stderr, "measure-tree: %s did not end within %d s\n", argv[at], timeout);
        exitCode = 124;
    }
    if (log)
        fclose(log);
    printf("%.3f %.3f %ld %d %d\n", end - begin, cpu, peakKib, exitCode, processes);
    return 0;
}
