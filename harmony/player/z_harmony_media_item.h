#pragma once

#include <memory>
#include <string>

#include "component/player/media_item/z_media_item_impl.h"
#include "harmony/notify/notify_vector.h"

namespace ZMedia {

// The media item as the application drives it: its states and refused
// commands go to a report sink (the JS callbacks, or a recorder in tests),
// which it closes once its loop has ended.
class ZHarmonyMediaItem : public ZMediaItemImpl {
public:
    ZHarmonyMediaItem(std::unique_ptr<IReportSink> sink, std::string local_dir, int log_level);
    ~ZHarmonyMediaItem() override;

    void on_state_changed(MediaItemStateEnum state) override;

    void on_stream_open_notify(const std::string &user_type, URLType url_type, int quality,
                               int stream_id, int stream_index, AVMediaType media_type,
                               NotifyType code, long duration_ms) override;
    void on_stream_open_error_notfiy(const std::string &user_type, URLType url_type, int quality,
                                     int stream_id, int stream_index, AVMediaType media_type,
                                     NotifyType code) override;
    void on_stream_io_error_notfiy(const std::string &user_type, URLType url_type, int quality,
                                   int stream_id, int stream_index, AVMediaType media_type,
                                   NotifyType code) override;
    void on_event_loop_not_allow_notfiy(const std::string &user_type, URLType url_type, int quality,
                                        int stream_id, int stream_index, AVMediaType media_type,
                                        NotifyType code, const char *command_name,
                                        MediaItemStateEnum state) override;

protected:
    void on_event_loop_end() override;

private:
    const std::unique_ptr<IReportSink> sink_;
};

}  // namespace ZMedia
