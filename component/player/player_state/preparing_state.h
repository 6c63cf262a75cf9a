#pragma once

#include <mutex>

#include "common/fsm/base_state.h"
#include "common/log/logable.h"
#include "common/notify/i_notify_listener.h"
#include "component/player/player_state/player_state_context.h"

namespace ZMedia {

class AudioTransformParams;
class MediaModel;
class VideoTransformParams;

// What PREPARE and MEDIA_ITEM_PREPARE share: connecting the stages to the
// input, and posting the command that starts rendering once, when the
// buffering detector first reports that the caches are filled (or at once).
class PreparingState : public BaseState, public INotifyListener, public Logable {
public:
    // Hears the buffering detector: its first 13001 of this prepare starts playback.
    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id, int stream_index,
                   AVMediaType media_type, NotifyType code, int argc, const NotifyArgs &args) override;

protected:
    PreparingState(const PlayerStateContext &context, const char *ready_line)
        : Logable(context.log), context_(context), ready_line_(ready_line) {}

    // Forgets the last prepare's ready command; `is_live` and the start
    // action in force now go with the next. Starts the report sender at the
    // player's first prepare.
    void begin(int serial, bool is_live);
    struct RenderedStreams {
        bool audio = false;
        bool video = false;
    };
    // Decoder, pre-transformer, canvas render and audio render on the input,
    // each seeked to the start when the serial is valid; the first frame's
    // report is held back when the play starts on it. Says which streams the
    // renders were bound to, which the play's end then waits for.
    RenderedStreams connect_stages(int decode_priority, AudioTransformParams *audio_params,
                                   VideoTransformParams *video_params, int serial, long position, bool accurate);
    // The model's subtitles: the parser hears the inputer's loads, the
    // canvas's subtitle render the parser, and the first selected subtitle
    // starts to load.
    void connect_subtitles(const MediaModel &model);
    // Playing, or the first-frame hold, once per prepare.
    void post_ready();

    PlayerStateContext context_;

private:
    const char *const ready_line_;
    // Guarded by ready_mutex_: the detector's thread posts with them.
    std::mutex ready_mutex_;
    int serial_ = 0;
    bool is_live_ = false;
    bool hold_first_frame_ = false;
    bool ready_posted_ = false;
};

}  // namespace ZMedia
