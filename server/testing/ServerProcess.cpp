/*
 * Runs the server on port 0 and polls the port file until the server has written the port it got.
 * Signals and waiting are passed on to the ChildProcess, while the output collects in a file that
 * can be read at any time, even after the server has ended.
 */
#include "testing/ServerProcess.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace xiyou::testing {

namespace fs = std::filesystem;

ServerProcess::ServerProcess(const std::string& binary, const std::string& dbSpec,
                             const std::string& workDir, const std::vector<std::string>& extra) {
    static int serial = 0;  // several servers in one directory keep their own files
    // The pid separates test processes that share a work directory; the serial separates servers
    // within one process.
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++serial);
    const std::string portFile = workDir + "/port-" + tag;
    outputPath_ = workDir + "/server-" + tag + ".out";
    std::vector<std::string> argv = {binary,        "--listen", "127.0.0.1:0",  "--db", dbSpec,
                                     "--port-file", portFile,   "--access-log", "off"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    child_ = std::make_unique<ChildProcess>(argv, outputPath_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream f(portFile);
        if (f >> port_ && port_ > 0) return;
        // A server that has already exited ends the wait at once instead of using up the 20
        // seconds.
        if (!child_->running()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The output is read before the exception leaves; unwinding then destroys child_, which kills
    // a server still running.
    throw std::runtime_error("xiyou-server did not start:\n" + output());
}

void ServerProcess::kill() {
    child_->signal(SIGKILL);
    // Reaping here means the process is gone on return, so a new server can be started on the same
    // database.
    child_->wait();
}

int ServerProcess::stop() {
    child_->signal(SIGTERM);
    return child_->wait();
}

void ServerProcess::signal(int sig) { child_->signal(sig); }

int ServerProcess::wait() { return child_->wait(); }

std::string ServerProcess::output() const {
    std::ifstream f(outputPath_);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace xiyou::testing
