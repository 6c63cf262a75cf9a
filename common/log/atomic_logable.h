#pragma once

#include <atomic>

namespace ZMedia {

class BaseLog;

// Mix-in for objects whose logger may be replaced while other threads log.
class AtomicLogable {
public:
    explicit AtomicLogable(BaseLog *log) : log_(log) {}
    AtomicLogable(const AtomicLogable &other) : log_(other.log_.load()) {}
    AtomicLogable &operator=(const AtomicLogable &other) {
        log_.store(other.log_.load());
        return *this;
    }
    virtual ~AtomicLogable() = default;

    void set_log(BaseLog *log) { log_.store(log); }

protected:
    std::atomic<BaseLog *> log_;
};

}  // namespace ZMedia
