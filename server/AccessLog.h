#pragma once
// AccessLog: one line per request (time, address, method, path, status, reply
// size) and the server's own error lines. It never writes a query string or a
// body: the protocol carries passwords in the query.
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace xiyou {

class AccessLog {
public:
    // "-": standard error; "off": no request lines (errors still go to standard
    // error); anything else: a file, appended to.
    explicit AccessLog(const std::string& target);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    void request(std::string_view address, std::string_view method, std::string_view path,
                 int status, std::size_t replyBytes);
    void error(std::string_view message);

    // Bytes outside printable ASCII (and '%') as %XX, so that no request can
    // forge a log line; `keepBlanks` leaves the space character as it is.
    static std::string escape(std::string_view text, bool keepBlanks = false);

private:
    std::mutex mutex_;
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
};

}  // namespace xiyou
