#pragma once

#include <atomic>

namespace ZMedia {

// Where a command posted by a notification or a seek came from: the pipeline
// (raised after every teardown joined its threads) and the seek (raised at
// every SEEKING entry). A seek raises no serial, so the serial filter alone
// cannot tell such a command from a current one.
class PlayerGenerations {
public:
    struct Stamp {
        int pipeline = 0;
        int seek = 0;
    };

    Stamp now() const { return Stamp{pipeline_.load(), seek_.load()}; }
    void on_pipeline_torn_down() { ++pipeline_; }
    void on_seek_started() { ++seek_; }

    bool pipeline_moved_on(const Stamp &stamp) const { return stamp.pipeline != pipeline_.load(); }
    bool moved_on(const Stamp &stamp) const { return pipeline_moved_on(stamp) || stamp.seek != seek_.load(); }

private:
    std::atomic<int> pipeline_{0};
    std::atomic<int> seek_{0};
};

// A command's check at execute: does it still belong to the pipeline (and,
// when asked, the seek) it was posted for? Without generations it always does.
class StaleGuard {
public:
    enum Scope { PIPELINE, PIPELINE_AND_SEEK };

    StaleGuard() = default;
    StaleGuard(const PlayerGenerations *generations, Scope scope)
        : StaleGuard(generations, scope, generations->now()) {}
    // For a command that belongs to an earlier moment than its posting.
    StaleGuard(const PlayerGenerations *generations, Scope scope, PlayerGenerations::Stamp stamp)
        : generations_(generations), scope_(scope), stamp_(stamp) {}

    bool moved_on() const {
        if (!generations_)
            return false;
        return scope_ == PIPELINE ? generations_->pipeline_moved_on(stamp_) : generations_->moved_on(stamp_);
    }

private:
    const PlayerGenerations *generations_ = nullptr;
    Scope scope_ = PIPELINE;
    PlayerGenerations::Stamp stamp_;
};

}  // namespace ZMedia
