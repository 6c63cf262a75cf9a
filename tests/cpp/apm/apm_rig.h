#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "capture_log.h"
#include "common/model/media_model.h"
#include "component/apm/z_player_apm.h"
#include "input_server.h"

namespace ZMedia::test {

// One stream of a test model.
struct StreamSpec {
    std::string url;
    int quality = 0;
    bool selected = true;
    URLType url_type = ZAUDIO_AND_VIDEO;
    std::string user_type = "main";
};

std::unique_ptr<MediaModel> make_model(const std::vector<StreamSpec> &streams, bool live, BaseLog *log);

// A ZPlayerAPM posting to the scripted HTTPS server with a test CA, on a
// short tick. The route of the report path is given as JSON.
class ApmRig {
public:
    static constexpr const char *PATH = "/logstores/apm/track";
    static constexpr int TICK_MS = 2;

    explicit ApmRig(const std::string &route = R"({"status": 200})", bool reporting = true);
    ~ApmRig();

    // The events of every request so far, in order; each request's body must be one batch.
    std::vector<nlohmann::json> events();
    // Waits (bounded) until the requests carried at least `count` events.
    std::vector<nlohmann::json> wait_events(size_t count, int timeout_ms = 15000);
    std::vector<ServedRequest> wait_requests(size_t count, int timeout_ms = 15000);
    std::vector<ServedRequest> requests() { return server->requests_of(PATH); }
    std::string report_url() const { return server->url() + PATH; }

    CaptureLog log{"", BaseLog::LOG_LEVEL_INFO};
    TempDir certificates;
    std::unique_ptr<InputServer> server;
    std::unique_ptr<DeviceInfomation> device;
    std::unique_ptr<AppInformation> app;
    std::unique_ptr<ZPlayerAPM> apm;
};

}  // namespace ZMedia::test
