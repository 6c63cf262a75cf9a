/*
 * Requests queue in order and become the active target one at a time. Each element is tested
 * against that target under the same mutex that guards the queue, so requests can arrive while
 * elements are being tested.
 */
#include "module/pretransformer/quality_switch_filter.h"

namespace ZMedia {

void QualitySwitchFilter::add_request(int quality_serial, long position_ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back({quality_serial, position_ms});
}

void QualitySwitchFilter::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
    target_.reset();
}

bool QualitySwitchFilter::drops(int quality_serial, long position_ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (true) {
        if (!target_) {
            if (requests_.empty()) {
                return false;
            }
            target_ = requests_.front();
            requests_.pop_front();
        }
        // With a target of quality 2 at 5000 ms, quality 1 still passes at 4990 ms and is dropped
        // from 5000 ms on.
        if (quality_serial < target_->quality_serial) {
            return target_->position_ms == -1 || position_ms >= target_->position_ms;
        }
        if (quality_serial > target_->quality_serial) {
            return false;
        }
        // The new quality has arrived: the next request, if any, is applied in turn.
        target_.reset();
        if (requests_.empty()) {
            return false;
        }
    }
}

}  // namespace ZMedia
