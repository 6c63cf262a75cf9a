/*
 * Limits how many payload bytes may wait for JS at once. reserve adds to an atomic counter and
 * hands out a Share, whose destruction or reassignment subtracts the same amount.
 */
#include "harmony/notify/payload_budget.h"

namespace ZMedia {

PayloadBudget::Share &PayloadBudget::Share::operator=(Share &&other) noexcept {
    if (this != &other) {
        // What this share held goes back before it takes over the other's, and the source is
        // emptied so that its destructor returns nothing.
        if (budget_)
            budget_->give_back(bytes_);
        budget_ = std::move(other.budget_);
        bytes_ = other.bytes_;
        other.budget_.reset();
        other.bytes_ = 0;
    }
    return *this;
}

PayloadBudget::Share::~Share() {
    if (budget_)
        budget_->give_back(bytes_);
}

std::shared_ptr<PayloadBudget> PayloadBudget::create(size_t limit_bytes, BaseLog *log) {
    // shared_from_this in reserve needs a shared owner; the private constructor rules out
    // make_shared.
    return std::shared_ptr<PayloadBudget>(new PayloadBudget(limit_bytes, log));
}

bool PayloadBudget::reserve(size_t bytes, Share *share) {
    size_t queued = queued_.load();
    do {
        // Reaching the limit exactly is allowed: with limit 100 and 90 queued, 10 more fit and 11
        // do not. A failed exchange reloads queued, so the test is repeated on the current value.
        if (queued + bytes > limit_) {
            warn_dropped(bytes);
            return false;
        }
    } while (!queued_.compare_exchange_weak(queued, queued + bytes));
    *share = Share(shared_from_this(), bytes);
    return true;
}

void PayloadBudget::warn_dropped(size_t bytes) {
    std::lock_guard<std::mutex> lock(warn_mutex_);
    ++dropped_since_warning_;
    auto now = std::chrono::steady_clock::now();
    // The first drop logs at once. Drops 0.2 s and 0.9 s later are only counted, and one at 1.1 s
    // logs dropped=3.
    if (warned_ && now - last_warning_ < std::chrono::seconds(1))
        return;
    ZLOG(log_, LOG_LEVEL_WARNING,
         "raw data reports dropped=%zu (last %zu bytes): JS has %zu bytes queued, limit %zu",
         dropped_since_warning_, bytes, queued_.load(), limit_);
    warned_ = true;
    last_warning_ = now;
    dropped_since_warning_ = 0;
}

}  // namespace ZMedia
