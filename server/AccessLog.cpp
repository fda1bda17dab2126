/*
 * Formats the server's log lines and writes them to a stream the constructor picks once. Both
 * writers build and escape their line before they take the mutex, so the lock covers only the
 * output. Error lines go to standard error whatever the target is.
 */
#include "AccessLog.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <ctime>
#include <stdexcept>

namespace xiyou {

namespace {
std::string utcNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
}  // namespace

AccessLog::AccessLog(const std::string& target) {
    if (target == "-") {
        out_ = stderr;
    } else if (target != "off") {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0 || !(out_ = ::fdopen(fd, "a"))) {
            // When fdopen fails the descriptor is still open and has no stream to close it.
            if (fd >= 0) ::close(fd);
            throw std::runtime_error("cannot open the access log " + target);
        }
        ownsFile_ = true;
    }
}

AccessLog::~AccessLog() {
    if (ownsFile_) std::fclose(out_);
}

std::string AccessLog::escape(std::string_view text, bool keepBlanks) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // The unsigned copy keeps bytes from 0x80 up positive for the comparisons and the format:
        // a newline becomes %0A, a percent sign %25.
        if ((c < 0x21 && !(keepBlanks && c == ' ')) || c > 0x7E || c == '%') {
            out += fmt::format("%{:02X}", c);
        } else {
            out += ch;
        }
    }
    return out;
}

void AccessLog::request(std::string_view address, std::string_view method, std::string_view path,
                        int status, std::size_t replyBytes) {
    // The stream is null when the target is "off".
    if (!out_) return;
    // The path is logged as passed, so callers must cut off the query first.
    const std::string line = fmt::format("{} {} {} {} {} {}\n", utcNow(), escape(address),
                                         escape(method), escape(path), status, replyBytes);
    std::lock_guard lock(mutex_);
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
}

void AccessLog::error(std::string_view message) {
    const std::string line = fmt::format("{} error: {}\n", utcNow(), escape(message, true));
    std::lock_guard lock(mutex_);
    std::fputs(line.c_str(), stderr);
}

}  // namespace xiyou
