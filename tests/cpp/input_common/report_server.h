#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "input_server.h"

namespace ZMedia::test {

// The scripted server over HTTPS with a test CA, standing in for the log
// service that quality reports are posted to. The route of the report path
// is given as JSON.
class ReportServer {
public:
    static constexpr const char *PATH = "/logstores/apm/track";

    explicit ReportServer(const std::string &route = R"({"status": 200})");

    // The events of every request so far, in order; each request's body must be one batch.
    std::vector<nlohmann::json> events();
    // Waits (bounded) until the requests carried at least `count` events.
    std::vector<nlohmann::json> wait_events(size_t count, int timeout_ms = 15000);
    std::vector<ServedRequest> wait_requests(size_t count, int timeout_ms = 15000);
    std::vector<ServedRequest> requests() { return server->requests_of(PATH); }
    std::string report_url() const { return server->url() + PATH; }
    std::string ca_file() const { return (certificates.path() / "ca.pem").string(); }

    TempDir certificates;
    std::unique_ptr<InputServer> server;
};

}  // namespace ZMedia::test
