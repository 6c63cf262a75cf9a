#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>

#include "common/log/base_log.h"

namespace ZMedia {

// The bytes of raw video and audio payloads queued towards JS at once. A busy
// JS thread would otherwise let copies of every frame pile up without bound.
class PayloadBudget : public std::enable_shared_from_this<PayloadBudget> {
public:
    static constexpr size_t DEFAULT_LIMIT_BYTES = 64u << 20;

    // What one queued payload holds of the budget; handed back when destroyed.
    class Share {
    public:
        Share() = default;
        Share(std::shared_ptr<PayloadBudget> budget, size_t bytes)
            : budget_(std::move(budget)), bytes_(bytes) {}
        Share(Share &&other) noexcept { *this = std::move(other); }
        Share &operator=(Share &&other) noexcept;
        ~Share();

    private:
        std::shared_ptr<PayloadBudget> budget_;
        size_t bytes_ = 0;
    };

    // `log` is borrowed for the warnings of reserve().
    static std::shared_ptr<PayloadBudget> create(size_t limit_bytes, BaseLog *log);

    // A share of `bytes`, or false when it would pass the limit; the drop is
    // warned at most once a second.
    bool reserve(size_t bytes, Share *share);
    size_t queued_bytes() const { return queued_.load(); }

private:
    PayloadBudget(size_t limit_bytes, BaseLog *log) : limit_(limit_bytes), log_(log) {}
    void give_back(size_t bytes) { queued_.fetch_sub(bytes); }
    void warn_dropped(size_t bytes);

    const size_t limit_;
    BaseLog *const log_;
    std::atomic<size_t> queued_{0};
    // Guarded by warn_mutex_.
    std::mutex warn_mutex_;
    std::chrono::steady_clock::time_point last_warning_{};
    bool warned_ = false;
    size_t dropped_since_warning_ = 0;
};

}  // namespace ZMedia
