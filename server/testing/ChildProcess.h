#pragma once
// ChildProcess: a program started by the tests or the benchmark (the server
// binary, PostgreSQL's tools), killed and reaped when the object goes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace xiyou::testing {

class ChildProcess {
public:
    // Starts argv[0] (a path) with the arguments; its output goes to
    // `outputPath` (both streams), or nowhere when empty. Throws on failure.
    ChildProcess(const std::vector<std::string>& argv, const std::string& outputPath = "");
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    void signal(int sig);
    // Waits for the end; the exit code, or 128 + the signal that ended it.
    int wait();

    // Runs to the end and returns wait()'s code.
    static int run(const std::vector<std::string>& argv, const std::string& outputPath = "");

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace xiyou::testing
