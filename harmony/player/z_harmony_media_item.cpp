/*
 * Runs a media item that logs through HarmonyLog and reports to a sink it owns. A state change
 * goes to the base class and then to the sink, and a refused command goes out as a NotifyVector,
 * while the stream events stop here. The sink is released from the end of the event loop, not by
 * the destructor itself.
 */
#include "harmony/player/z_harmony_media_item.h"

#include "harmony/module/utils/log/harmony_log.h"

namespace ZMedia {

ZHarmonyMediaItem::ZHarmonyMediaItem(std::unique_ptr<IReportSink> sink, std::string local_dir,
                                     int log_level)
    : ZMediaItemImpl(std::make_unique<HarmonyLog>(
                         local_dir, static_cast<BaseLog::ZPlayer2LogLevel>(log_level), true),
                     local_dir),
      sink_(std::move(sink)) {}

ZHarmonyMediaItem::~ZHarmonyMediaItem() {
    // Both calls belong here and not in a base destructor: sink_ is destroyed as soon as this body
    // returns, and so is this class's part of the overrides.
    stop();
    uninit();
}

void ZHarmonyMediaItem::on_state_changed(MediaItemStateEnum state) {
    // A player waiting for the hand-over hears it first.
    ZMediaItemImpl::on_state_changed(state);
    sink_->on_state_changed(static_cast<int>(state));
}

// Only refused commands reach the application.
void ZHarmonyMediaItem::on_stream_open_notify(const std::string &, URLType, int, int, int,
                                              AVMediaType, NotifyType, long) {}

void ZHarmonyMediaItem::on_stream_open_error_notfiy(const std::string &, URLType, int, int, int,
                                                    AVMediaType, NotifyType) {}

void ZHarmonyMediaItem::on_stream_io_error_notfiy(const std::string &, URLType, int, int, int,
                                                  AVMediaType, NotifyType) {}

void ZHarmonyMediaItem::on_event_loop_not_allow_notfiy(const std::string &, URLType, int, int,
                                                       int, AVMediaType, NotifyType code,
                                                       const char *command_name,
                                                       MediaItemStateEnum state) {
    NotifyVector vector(code);
    // The command's name comes first and the number of the state that refused it second, the same
    // order the player uses.
    vector.add_text(command_name).add_int32(static_cast<int32_t>(state));
    sink_->on_notify(std::make_unique<NotifyVector>(std::move(vector)));
}

void ZHarmonyMediaItem::on_event_loop_end() { sink_->release(); }

}  // namespace ZMedia
