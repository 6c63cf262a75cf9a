/*
 * Sets up an HTTPS server for one report path and unpacks the posted batches into single events,
 * polling the request log when a test has to wait.
 */
#include "report_server.h"

#include <gtest/gtest.h>

#include "eventually.h"

namespace ZMedia::test {

ReportServer::ReportServer(const std::string &route) {
    // The certificates must exist before the server is started with them. EXPECT is used because
    // ASSERT cannot return from a constructor.
    EXPECT_TRUE(make_test_certificates(certificates.path()));
    // The default route gives {"/logstores/apm/track": {"status": 200}}.
    server = std::make_unique<InputServer>(std::string(R"({")") + PATH + R"(": )" + route + "}", ".",
                                           (certificates.path() / "server.pem").string(),
                                           (certificates.path() / "server.key").string());
    EXPECT_FALSE(server->url().empty());
}

std::vector<nlohmann::json> ReportServer::events() {
    std::vector<nlohmann::json> out;
    for (const ServedRequest &request : requests()) {
        nlohmann::json batch = nlohmann::json::parse(request.body, nullptr, false);
        // Bodies that are not JSON or have no "__logs__" add no events.
        if (batch.is_discarded() || !batch.contains("__logs__"))
            continue;
        for (nlohmann::json &event : batch["__logs__"])
            out.push_back(event);
    }
    return out;
}

std::vector<nlohmann::json> ReportServer::wait_events(size_t count, int timeout_ms) {
    // The outcome of the wait is not passed on, so after a timeout the caller gets the events that
    // did arrive and must check their number.
    eventually([&] { return events().size() >= count; }, timeout_ms);
    return events();
}

std::vector<ServedRequest> ReportServer::wait_requests(size_t count, int timeout_ms) {
    eventually([&] { return requests().size() >= count; }, timeout_ms);
    return requests();
}

}  // namespace ZMedia::test
