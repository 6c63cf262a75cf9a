#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scripted_server.h"
#include "test_server.h"

namespace ZMedia::test {

// One request as the server logged it.
struct ServedRequest {
    double time = 0;
    std::string path;
    int status = 0;
    std::map<std::string, std::string> headers;
    // The request's body; empty without one or when it was not UTF-8.
    std::string body;
    bool body_not_utf8 = false;
};

// A request header, "" when the request had none.
std::string header(const ServedRequest &request, const std::string &name);

// tests/servers/input_server.py with a routes table (JSON text) over a root
// directory, in a private temporary directory removed with the object.
class InputServer {
public:
    // With a certificate and key (PEM files) it serves HTTPS.
    InputServer(const std::string &routes_json, const std::string &root, const std::string &cert = "",
                const std::string &key = "");
    InputServer(const InputServer &) = delete;
    InputServer &operator=(const InputServer &) = delete;

    // "http://127.0.0.1:PORT"; empty when the server did not start.
    const std::string &url() const { return server_->url(); }
    std::vector<ServedRequest> requests() const;
    // The log is read from another process: waits (bounded) until at least
    // `expected` are logged and a little longer for any that should not be there.
    std::vector<ServedRequest> settled_requests(size_t expected) const;
    std::vector<ServedRequest> requests_of(const std::string &path) const;
    // GET of a path on the server with libcurl; the status, 0 on failure.
    int get(const std::string &path) const;

private:
    TempDir dir_;
    std::unique_ptr<TestServer> server_;
};

// A CA ("ca.pem") and a certificate it signed for 127.0.0.1 ("server.pem",
// "server.key") made with openssl in `dir`; false when openssl failed.
bool make_test_certificates(const std::filesystem::path &dir);

}  // namespace ZMedia::test
