#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace ZMedia::test {

// A test server script from tests/servers/ run as a child process. The script
// prints "READY <url>" once it serves and exits when its standard input
// closes; the destructor closes it and reaps the child (killing it if it
// lingers).
class TestServer {
public:
    TestServer(const std::string &script, const std::vector<std::string> &args);
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // Empty when the server did not get ready in time.
    const std::string &url() const { return url_; }

private:
    pid_t pid_ = -1;
    int stdin_fd_ = -1;
    std::string url_;
};

}  // namespace ZMedia::test
