/*
 * Carries the device's description, set at construction and then offered through getters without
 * setters. The strings are returned by reference and stay valid no longer than the object; the API
 * level is returned by value.
 */
#pragma once

#include <string>

namespace ZMedia {

// The device's identity, built by the platform's init function.
class DeviceInfomation {
public:
    // Five strings in a row: the compiler does not notice two in the wrong order. They are taken
    // by value and moved, so a caller's temporary is not copied.
    DeviceInfomation(std::string platform, std::string device_id, std::string device_model,
                     std::string device_manufacturer, std::string os_version, int api_level)
        : platform_(std::move(platform)), device_id_(std::move(device_id)), device_model_(std::move(device_model)),
          device_manufacturer_(std::move(device_manufacturer)), os_version_(std::move(os_version)),
          api_level_(api_level) {}

    const std::string &platform() const { return platform_; }
    const std::string &device_id() const { return device_id_; }
    const std::string &device_model() const { return device_model_; }
    const std::string &device_manufacturer() const { return device_manufacturer_; }
    const std::string &os_version() const { return os_version_; }
    int api_level() const { return api_level_; }

private:
    std::string platform_;
    std::string device_id_;
    std::string device_model_;
    std::string device_manufacturer_;
    std::string os_version_;
    int api_level_;
};

}  // namespace ZMedia
