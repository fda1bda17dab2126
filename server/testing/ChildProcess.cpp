/*
 * Starts a program with posix_spawn and follows it through two fields: pid_ is positive while this
 * object has a child, and status_ stays -1 until waitpid has collected the exit. Both running()
 * and wait() can reap the child; whichever does so first stores the code, and later calls use that
 * instead of asking about a pid the system may have reused.
 */
#include "testing/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace xiyou::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& outputPath) {
    if (argv.empty()) throw std::invalid_argument("no program");
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = outputPath.empty() ? "/dev/null" : outputPath;
    // Stdout is opened first because the next action copies it to stderr; both then share one file
    // offset, in append mode.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // A child of its own process group, so that a signal meant for us is not
    // delivered to it by the terminal, and ours to it stay ours.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Without the empty mask the child would inherit the caller's blocked signals, and a blocked
    // SIGTERM would stay pending.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    const int rc = posix_spawn(&pid_, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns the error number itself; pid_ is unspecified then, so it is reset.
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), status_(other.status_) {
    // The moved-from object must not kill the child in its destructor.
    other.pid_ = -1;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && running()) {
        ::kill(pid_, SIGKILL);
        wait();
    }
}

bool ChildProcess::running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int st = 0;
    const pid_t r = ::waitpid(pid_, &st, WNOHANG);
    if (r == 0) return true;
    // Exit code 3 gives 3; death by SIGKILL (9) gives 128 + 9 = 137.
    if (r == pid_) status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return false;
}

void ChildProcess::signal(int sig) {
    if (pid_ > 0 && status_ < 0) ::kill(pid_, sig);
}

int ChildProcess::wait() {
    if (pid_ <= 0) return -1;
    if (status_ >= 0) return status_;
    int st = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &st, 0);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return status_;
}

int ChildProcess::run(const std::vector<std::string>& argv, const std::string& outputPath) {
    ChildProcess p(argv, outputPath);
    return p.wait();
}

}  // namespace xiyou::testing
