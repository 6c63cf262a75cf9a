#pragma once

#include <memory>
#include <string>
#include <vector>

#include "capture_log.h"
#include "common/model/media_model.h"
#include "component/apm/z_player_apm.h"
#include "report_server.h"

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

// A ZPlayerAPM posting to the report server on a short tick.
class ApmRig : public ReportServer {
public:
    static constexpr int TICK_MS = 2;

    explicit ApmRig(const std::string &route = R"({"status": 200})", bool reporting = true);
    ~ApmRig();

    CaptureLog log{"", BaseLog::LOG_LEVEL_INFO};
    std::unique_ptr<DeviceInfomation> device;
    std::unique_ptr<AppInformation> app;
    std::unique_ptr<ZPlayerAPM> apm;
};

}  // namespace ZMedia::test
