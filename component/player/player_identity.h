#pragma once

#include <memory>
#include <string>

#include "component/apm/app_information.h"
#include "component/apm/device_infomation.h"

namespace ZMedia {

// Who plays: the device and application the quality reports name, and the
// kit's version. Either record may be missing (the reports then carry "").
struct PlayerIdentity {
    std::unique_ptr<DeviceInfomation> device;
    std::unique_ptr<AppInformation> app;
    std::string version;
};

}  // namespace ZMedia
