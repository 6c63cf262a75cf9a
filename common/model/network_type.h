#pragma once

namespace ZMedia {

// The device's network as the application last reported it.
enum NetworkType : int {
    NETWORK_TYPE_UNKNOWN = 0,
    NETWORK_TYPE_WIFI = 1,
    NETWORK_TYPE_MOBILE = 2,
};

// "unknown", "WIFI", "MOBILE"; "" for any other value.
const char *get_network_type_name(NetworkType type);

}  // namespace ZMedia
