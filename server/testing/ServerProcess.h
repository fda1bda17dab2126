#pragma once
// ServerProcess: the real xiyou-server binary run as a child process on a free
// loopback port (it reports the port through --port-file).
#include <memory>
#include <string>
#include <vector>

#include "testing/ChildProcess.h"

namespace xiyou::testing {

class ServerProcess {
public:
    // Starts the binary on `dbSpec` with the extra options; waits until it listens.
    // Throws std::runtime_error (with the server's output) when it does not start.
    ServerProcess(const std::string& binary, const std::string& dbSpec, const std::string& workDir,
                  const std::vector<std::string>& extra = {});

    int port() const { return port_; }
    pid_t pid() const { return child_->pid(); }
    // SIGKILL: no shutdown, no flushing, as a crash or a power cut would.
    void kill();
    // SIGTERM and wait; the exit code.
    int stop();
    // A signal, without waiting; then wait() for the exit code.
    void signal(int sig);
    int wait();
    std::string output() const;

private:
    std::string outputPath_;
    std::unique_ptr<ChildProcess> child_;
    int port_ = 0;
};

}  // namespace xiyou::testing
