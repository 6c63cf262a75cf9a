#include "apm_rig.h"

#include <chrono>
#include <list>
#include <thread>

#include <gtest/gtest.h>

#include "eventually.h"

namespace ZMedia::test {

std::unique_ptr<MediaModel> make_model(const std::vector<StreamSpec> &streams, bool live, BaseLog *log) {
    auto *elements = new std::list<StreamElement *>;
    for (const StreamSpec &s : streams)
        elements->push_back(new StreamElement(s.url_type, s.quality, s.url, s.user_type, s.selected, "", "",
                                              VIDEO_RENDER_TYPE_PLAIN, StreamElement::URL_METHOD_DEFAULT, log));
    return std::make_unique<MediaModel>(elements, nullptr, live, log);
}

ApmRig::ApmRig(const std::string &route, bool reporting) {
    EXPECT_TRUE(make_test_certificates(certificates.path()));
    server = std::make_unique<InputServer>(std::string(R"({")") + PATH + R"(": )" + route + "}", ".",
                                           (certificates.path() / "server.pem").string(),
                                           (certificates.path() / "server.key").string());
    EXPECT_FALSE(server->url().empty());
    device = std::make_unique<DeviceInfomation>("OpenHarmony", "dev-1", "Model X", "Maker", "5.0.1", 12);
    app = std::make_unique<AppInformation>("app.id", "2.3.4", "author-9");
    apm = std::make_unique<ZPlayerAPM>(device.get(), app.get(), "1.0.7", &log, "/tmp");
    apm->set_remote_address(reporting ? report_url() : "");
    apm->set_ca_file((certificates.path() / "ca.pem").string());
    apm->set_tick_ms(TICK_MS);
}

ApmRig::~ApmRig() { apm.reset(); }

std::vector<nlohmann::json> ApmRig::events() {
    std::vector<nlohmann::json> out;
    for (const ServedRequest &request : requests()) {
        nlohmann::json batch = nlohmann::json::parse(request.body, nullptr, false);
        if (batch.is_discarded() || !batch.contains("__logs__"))
            continue;
        for (nlohmann::json &event : batch["__logs__"])
            out.push_back(event);
    }
    return out;
}

std::vector<nlohmann::json> ApmRig::wait_events(size_t count, int timeout_ms) {
    eventually([&] { return events().size() >= count; }, timeout_ms);
    return events();
}

std::vector<ServedRequest> ApmRig::wait_requests(size_t count, int timeout_ms) {
    eventually([&] { return requests().size() >= count; }, timeout_ms);
    return requests();
}

}  // namespace ZMedia::test
