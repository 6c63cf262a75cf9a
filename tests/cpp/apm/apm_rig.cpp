/*
 * Builds the fixtures the APM tests share: a media model made from a list of stream specs, and a
 * rig that points a ZPlayerAPM at the report server it derives from.
 */
#include "apm_rig.h"

#include <list>

namespace ZMedia::test {

std::unique_ptr<MediaModel> make_model(const std::vector<StreamSpec> &streams, bool live, BaseLog *log) {
    auto *elements = new std::list<StreamElement *>;
    for (const StreamSpec &s : streams)
        elements->push_back(new StreamElement(s.url_type, s.quality, s.url, s.user_type, s.selected, "", "",
                                              VIDEO_RENDER_TYPE_PLAIN, StreamElement::URL_METHOD_DEFAULT, log));
    return std::make_unique<MediaModel>(elements, nullptr, live, log);
}

ApmRig::ApmRig(const std::string &route, bool reporting) : ReportServer(route) {
    device = std::make_unique<DeviceInfomation>("OpenHarmony", "dev-1", "Model X", "Maker", "5.0.1", 12);
    app = std::make_unique<AppInformation>("app.id", "2.3.4", "author-9");
    apm = std::make_unique<ZPlayerAPM>(device.get(), app.get(), "1.0.7", &log, "/tmp");
    apm->set_remote_address(reporting ? report_url() : "");
    apm->set_ca_file(ca_file());
    apm->set_tick_ms(TICK_MS);
}

// The APM goes first, while the log, device and app it received as raw pointers, and the server in
// the base class, are still there.
ApmRig::~ApmRig() { apm.reset(); }

}  // namespace ZMedia::test
