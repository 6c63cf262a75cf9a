/*
 * Carries a quality switch or a new serial to the decoder, the pre-transformer and the two
 * renderers. The start command only has the input open the new quality for a later position; the
 * end command then gives the stages the position where they really change over. The immediate
 * command does both in one run. The commands share one set of modules, any of which may be absent,
 * so each is tested before it is used.
 */
#include "component/player/player_command/switch_quality_commands.h"

#include <algorithm>

#include "common/log/base_log.h"
#include "common/notify/notify_keys.h"
#include "component/player/player_notify.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"
#include "module/render/video/canvas_render.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia {

namespace {

bool carries_audio(URLType url_type) { return url_type == ZAUDIO_AND_VIDEO || url_type == ZAUDIO; }
bool carries_video(URLType url_type) { return url_type == ZAUDIO_AND_VIDEO || url_type == ZVIDEO; }

}  // namespace

// The decoder and pre-transformer are told of every switch and get the URL type to sort it out
// themselves. A renderer is called only when the type carries its media: a ZAUDIO switch never
// reaches the canvas renderer, while ZAUDIO_AND_VIDEO reaches both.
void switch_stages_quality(ZPlayerModules *modules, const std::string &user_type, URLType url_type, long position,
                           int quality_serial) {
    if (modules->decoder)
        modules->decoder->switch_quality(position, quality_serial, url_type);
    if (modules->pre_transformer)
        modules->pre_transformer->switch_quality(position, quality_serial, url_type);
    if (modules->audio_render && carries_audio(url_type))
        modules->audio_render->switch_quality(position, quality_serial);
    if (modules->canvas_render && carries_video(url_type))
        modules->canvas_render->switch_quality(user_type, url_type, position, quality_serial);
}

// Picks the renderers as switch_stages_quality does, but the decoder and pre-transformer are not
// given the URL type here: they take the new serial whatever the type is.
void seek_stages(ZPlayerModules *modules, URLType url_type, int serial, long position) {
    if (modules->decoder)
        modules->decoder->seek(serial, position, false);
    if (modules->pre_transformer)
        modules->pre_transformer->seek(serial, position, false);
    if (modules->audio_render && carries_audio(url_type))
        modules->audio_render->seek(serial, position, false);
    if (modules->canvas_render && carries_video(url_type))
        modules->canvas_render->seek(serial, position, false);
}

// On false the failure has already been reported under the requested user type, URL type and
// quality, so callers just return. The listener is used without a null test and must exist.
bool SwitchQualityOpenCommand::has_input() {
    if (modules_->input)
        return true;
    notify_player(listener_, NotifyKeys::request(user_type_, url_type_, quality_), NOTIFY_QUALITY_SWITCH_FAILED, -1,
                  -1);
    return false;
}

PlayerSwitchQualityStartCommand::PlayerSwitchQualityStartCommand(ZPlayerModules *modules,
                                                                 const ZPlayerSettings *settings,
                                                                 INotifyListener *listener,
                                                                 const std::string &user_type, URLType url_type,
                                                                 int quality, long current_position, long duration,
                                                                 int pending_switches, BaseLog *log, int serial)
    : SwitchQualityOpenCommand(PlayerCommandKind::SWITCH_QUALITY_START, modules, settings, listener, user_type,
                               url_type, quality, serial),
      Logable(log), current_position_(current_position), duration_(duration), pending_switches_(pending_switches) {}

// With a duration of 60000, position 10000 and one pending switch give 10000 + 7000 + 8000 =
// 25000. Position 50000 and two pending switches give 72000, which is cut to 60000.
long PlayerSwitchQualityStartCommand::switch_position(long current_position, long duration, int pending_switches) {
    return std::min(current_position + pending_switches * 7000L + 8000L, duration);
}

void PlayerSwitchQualityStartCommand::execute() {
    // This delay is logged before the cap, so near the end of the media the real distance to the
    // switch is shorter.
    ZLOG(log_, LOG_LEVEL_DEBUG, "switch quality delay=%ld", pending_switches_ * 7000L + 8000L);
    long position = switch_position(current_position_, duration_, pending_switches_);
    if (!has_input())
        return;
    // Passing this as the callback lets an interrupt() from another thread show up in
    // on_interrupt_check while the open is running. No stage is told anything yet; that is left to
    // PlayerSwitchQualityEndCommand.
    modules_->input->switch_quality_seamless_with_gop_unaligned(user_type_, url_type_, quality_, position,
                                                                settings_->input.packet_pool_size,
                                                                settings_->input.open_attempts, this);
}

PlayerSwitchQualityImmediatelyCommand::PlayerSwitchQualityImmediatelyCommand(
    ZPlayerModules *modules, const ZPlayerSettings *settings, INotifyListener *listener, const std::string &user_type,
    URLType url_type, int quality, int serial, long current_position)
    : SwitchQualityOpenCommand(PlayerCommandKind::SWITCH_QUALITY_IMMEDIATELY, modules, settings, listener, user_type,
                               url_type, quality, serial),
      current_position_(current_position) {}

void PlayerSwitchQualityImmediatelyCommand::execute() {
    if (!has_input())
        return;
    int old_serial = modules_->input->get_serial();
    int quality_serial = -1;
    // Starts out equal to the old serial, so no seek follows below unless the input raises it.
    int new_serial = old_serial;
    // On false neither call below is made, and the stages stay on their old serial and quality.
    if (!modules_->input->switch_quality_immediately(user_type_, url_type_, quality_, settings_->input.packet_pool_size,
                                                     settings_->input.open_attempts, current_position_,
                                                     quality_serial, new_serial, this))
        return;
    // The stages take a raised serial before they hear of the quality that comes with it. Going
    // from 3 to 4 seeks them to position 0 of serial 4; if the serial stays at 3, only the quality
    // switch is sent.
    if (new_serial > old_serial)
        seek_stages(modules_, url_type_, new_serial, 0);
    switch_stages_quality(modules_, user_type_, url_type_, -1, quality_serial);
}

PlayerSwitchQualityEndCommand::PlayerSwitchQualityEndCommand(ZPlayerModules *modules, const std::string &user_type,
                                                             URLType url_type, long old_end_position,
                                                             long new_first_position, long current_position,
                                                             int quality_serial, BaseLog *log, int serial,
                                                             StaleGuard guard)
    : PlayerCommand(PlayerCommandKind::SWITCH_QUALITY_END, serial), Logable(log), modules_(modules),
      user_type_(user_type), url_type_(url_type), old_end_position_(old_end_position),
      new_first_position_(new_first_position), current_position_(current_position), quality_serial_(quality_serial),
      guard_(guard) {}

// With a first position of 8000, a current position of 5000 gives 8000. A current position of 9000
// gives 10000, or 9500 if the old quality ends there. Standing exactly on the first position
// counts as having reached it.
long PlayerSwitchQualityEndCommand::real_switch_position(long current_position, long old_end_position,
                                                         long new_first_position) {
    if (current_position < new_first_position)
        return new_first_position;
    return std::min(current_position + 1000, old_end_position);
}

void PlayerSwitchQualityEndCommand::execute() {
    // One of a pipeline torn down since would reach the next play's stages.
    if (guard_.moved_on())
        return;
    // The play position is the app's; the input's positions carry its start time.
    long start = modules_->input ? static_cast<long>(modules_->input->get_start_time(user_type_, url_type_)) : 0;
    // For example, play position 9000 with a start time of 1400 becomes 10400, which can be
    // compared with the two positions from the input.
    long current = current_position_ + start;
    long real = real_switch_position(current, old_end_position_, new_first_position_);
    ZLOG(log_, LOG_LEVEL_DEBUG,
         "switch quality current=%ld, old_end_position=%ld, new_first_position=%ld, real_switch_position=%ld", current,
         old_end_position_, new_first_position_, real);
    switch_stages_quality(modules_, user_type_, url_type_, real, quality_serial_);
}

// The command's own serial is 0, so a newer player serial does not interrupt it; the serial to
// apply travels separately in new_serial_.
PlayerInputStreamChangeSerialCommand::PlayerInputStreamChangeSerialCommand(ZPlayerModules *modules, int new_serial,
                                                                           StaleGuard guard)
    : PlayerCommand(PlayerCommandKind::INPUT_STREAM_CHANGE_SERIAL, 0), modules_(modules), new_serial_(new_serial),
      guard_(guard) {}

void PlayerInputStreamChangeSerialCommand::execute() {
    if (guard_.moved_on())
        return;
    // A seek since the reconnect raised the serial past it: going back would let
    // packets from before that seek through.
    if (modules_->input && new_serial_ < modules_->input->get_serial())
        return;
    // Only a lower serial was dropped above: with the input at 5, a 5 still gets here and a 4 does
    // not. Without an input the stages are told as well. ZAUDIO_AND_VIDEO includes both renderers.
    seek_stages(modules_, ZAUDIO_AND_VIDEO, new_serial_, -1);
}

}  // namespace ZMedia
