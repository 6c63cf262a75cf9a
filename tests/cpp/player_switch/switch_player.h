#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "recording_player.h"

namespace ZMedia::test {

// A model of renditions (URL, quality) of user type "main" of that URL type
// (audio and video unless told); the first one plays.
std::unique_ptr<MediaModel> rendition_model(const std::vector<std::pair<std::string, int>> &renditions, BaseLog *log,
                                            bool live = false, URLType url_type = ZAUDIO_AND_VIDEO);

// The recording player that also keeps the name of every command posted to
// its loop, and raises switch events with any key.
class SwitchPlayer : public RecordingPlayer {
public:
    ~SwitchPlayer() override { uninit(); }

    void post_low_priority(std::unique_ptr<IPlayerCommand> command) override;
    void post_high_priority(std::unique_ptr<IPlayerCommand> command) override;
    // "low Name" / "high Name", in posting order.
    std::vector<std::string> posted() const;
    void forget_posted();
    using ZPlayerImpl::pending_switches;

    template <typename... Vs>
    void raise_switch(URLType url_type, int quality, NotifyType code, const Vs &...values) {
        on_notify("main", url_type, quality, -1, -1, AVMEDIA_TYPE_UNKNOWN, code, static_cast<int>(sizeof...(Vs)),
                  NotifyArgs(values...));
    }
    // The last position reported (13002), 0 before any.
    int64_t last_position() const;
    // Until a position at or past `ms` was reported; false on the bound.
    bool wait_position(int64_t ms, int timeout_ms = PLAYER_WAIT_MS) const;
    // Dispatcher calls of that operation name, in order.
    std::vector<PlayerEvent> operations(const std::string &name) const;

private:
    void record(const char *priority, const IPlayerCommand &command);

    mutable std::mutex posted_mutex_;
    std::vector<std::string> posted_;
};

}  // namespace ZMedia::test
