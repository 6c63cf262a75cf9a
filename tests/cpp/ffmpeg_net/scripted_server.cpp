/*
 * Runs the scripted HTTP server from a temporary directory and reads its request log back for the
 * tests. The routes file must exist before the server starts, and the log is written beside it.
 * The directory is declared before the server, so it is removed after the server object has gone.
 */
#include "scripted_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>

namespace ZMedia::test {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("zm-net-" + std::to_string(rd()) + std::to_string(getpid()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ScriptedServer::ScriptedServer(const std::string &routes_json, const Options &options) {
    // The temporary stream closes at the end of this statement, so the routes are on disk before
    // the server is launched.
    std::ofstream(dir_.path() / "routes.json") << routes_json;
    std::vector<std::string> args{"--routes", (dir_.path() / "routes.json").string(), "--log",
                                  (dir_.path() / "requests.log").string()};
    if (!options.root.empty()) args.insert(args.end(), {"--root", options.root});
    if (!options.cert.empty()) args.insert(args.end(), {"--cert", options.cert, "--key", options.key});
    server_ = std::make_unique<TestServer>("http_server.py", args);
}

// The log is JSON lines written by the server; the few fields the tests need
// are picked out without a JSON library.
std::vector<LoggedRequest> ScriptedServer::requests() const {
    // Reads the whole log again on each call. A field missing from a line keeps its default, so a
    // request without a Range header has an empty range.
    std::vector<LoggedRequest> out;
    std::ifstream in(dir_.path() / "requests.log");
    static const std::regex time_re("\"time\": ([0-9.]+)");
    static const std::regex path_re("\"path\": \"([^\"]*)\"");
    static const std::regex status_re("\"status\": ([0-9]+)");
    static const std::regex range_re("\"Range\": \"([^\"]*)\"");
    for (std::string line; std::getline(in, line);) {
        LoggedRequest r;
        std::smatch m;
        if (std::regex_search(line, m, time_re)) r.time = std::atof(m[1].str().c_str());
        if (std::regex_search(line, m, path_re)) r.path = m[1];
        if (std::regex_search(line, m, status_re)) r.status = std::atoi(m[1].str().c_str());
        if (std::regex_search(line, m, range_re)) r.range = m[1];
        out.push_back(r);
    }
    return out;
}

int refusing_port() {
    // Binding to port 0 lets the kernel pick a free port, and getsockname reads which one. The
    // socket never listens and is closed before returning, so connections are refused unless
    // another process takes the port. The result is -1 if either call fails.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

}  // namespace ZMedia::test
