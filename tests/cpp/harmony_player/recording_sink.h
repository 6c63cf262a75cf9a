/*
 * Keeps in memory the states and notification vectors a player reports, for a test to read from
 * its own thread. One mutex covers both lists and the released flag, so a report that races with
 * release() is either recorded whole or refused with false. The readers copy, while take() moves
 * the vectors out and so resets what codes() sees.
 */
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "harmony/notify/notify_vector.h"

namespace ZMedia::test {

// A report sink that keeps what it is given; refuses after release().
class RecordingSink : public IReportSink {
public:
    bool on_state_changed(int state) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (released_)
            return false;
        states_.push_back(state);
        return true;
    }
    bool on_notify(std::unique_ptr<NotifyVector> vector) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (released_)
            return false;
        vectors_.push_back(std::move(vector));
        return true;
    }
    void release() override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the flag changes: what was recorded before stays readable after the player has
        // closed the sink.
        released_ = true;
    }

    std::vector<int> states() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return states_;
    }
    std::vector<int> codes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<int> codes;
        for (const auto &vector : vectors_)
            codes.push_back(vector->code());
        return codes;
    }
    // Hands the vectors over (freeing them frees their payload shares).
    std::vector<std::unique_ptr<NotifyVector>> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        // The move leaves the member empty, ready for the next reports. The states are not
        // touched.
        return std::move(vectors_);
    }

private:
    mutable std::mutex mutex_;
    bool released_ = false;
    std::vector<int> states_;
    std::vector<std::unique_ptr<NotifyVector>> vectors_;
};

}  // namespace ZMedia::test
