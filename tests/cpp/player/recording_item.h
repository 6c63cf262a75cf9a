#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture_log.h"
#include "component/player/media_item/z_media_item_impl.h"

namespace ZMedia::test {

// A media item that records its state changes and what it dispatches, and
// can act when a state is entered (on the item's loop).
class RecordingItem : public ZMediaItemImpl {
public:
    using Action = std::function<void(RecordingItem &)>;

    RecordingItem();
    // The loop calls this class: it ends first.
    ~RecordingItem() override;

    // Starts on one url from the position.
    bool start_on(const std::string &url, long start_position = 0);
    void at(MediaItemStateEnum state, Action action);

    std::vector<MediaItemStateEnum> states() const;
    bool wait_state(MediaItemStateEnum state, int timeout_ms = 30000);
    // "open", "open-error" or "refused:<name>:<state>".
    std::vector<std::string> dispatched() const;

    void on_state_changed(MediaItemStateEnum state) override;
    void on_stream_open_notify(const std::string &, URLType, int, int, int, AVMediaType, NotifyType, long) override;
    void on_stream_open_error_notfiy(const std::string &, URLType, int, int, int, AVMediaType, NotifyType) override;
    void on_stream_io_error_notfiy(const std::string &, URLType, int, int, int, AVMediaType, NotifyType) override {}
    void on_event_loop_not_allow_notfiy(const std::string &, URLType, int, int, int, AVMediaType, NotifyType,
                                        const char *command_name, MediaItemStateEnum state) override;

private:
    void add(const std::string &event);

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<MediaItemStateEnum> states_;
    std::vector<std::string> dispatched_;
    std::vector<std::pair<MediaItemStateEnum, Action>> actions_;
};

std::string describe(const std::vector<MediaItemStateEnum> &states);

}  // namespace ZMedia::test
