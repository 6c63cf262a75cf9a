#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "test_server.h"

namespace ZMedia::test {

// A directory removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One request as the server logged it.
struct LoggedRequest {
    double time = 0;
    std::string path;
    int status = 0;
    std::string range;
};

// http_server.py with a routes table (JSON text), serving files from root.
class ScriptedServer {
public:
    struct Options {
        std::string root;
        std::string cert;
        std::string key;
    };
    explicit ScriptedServer(const std::string &routes_json) : ScriptedServer(routes_json, Options{}) {}
    ScriptedServer(const std::string &routes_json, const Options &options);

    // Base URL, "http://127.0.0.1:PORT" (https with a certificate); empty on failure.
    const std::string &url() const { return server_->url(); }
    std::vector<LoggedRequest> requests() const;

private:
    TempDir dir_;
    std::unique_ptr<TestServer> server_;
};

// A local port on which nothing listens.
int refusing_port();

}  // namespace ZMedia::test
