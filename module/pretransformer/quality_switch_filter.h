#pragma once

#include <deque>
#include <mutex>
#include <optional>

namespace ZMedia {

// Drops what an older quality still delivers once a quality switch reaches
// its position, until the first element of the new quality arrives.
class QualitySwitchFilter {
public:
    // position_ms -1: from now on.
    void add_request(int quality_serial, long position_ms);
    void clear();
    bool drops(int quality_serial, long position_ms);

private:
    struct Request {
        int quality_serial;
        long position_ms;
    };
    std::mutex mutex_;
    std::deque<Request> requests_;
    std::optional<Request> target_;
};

}  // namespace ZMedia
