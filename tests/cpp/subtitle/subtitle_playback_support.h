#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "input_server.h"
#include "local_pipeline.h"
#include "module/subtitle/decode/subtitle_decoder.h"
#include "module/subtitle/input/subtitle_inputer.h"
#include "notify_recorder.h"
#include "scripted_server.h"
#include "subtitle_download_support.h"

namespace ZMedia::test {

struct PlaybackCase {
    const char *name;
    const char *fixture;
    // Switch to "fr" once this text showed; "" for no switch.
    const char *switch_after;
    std::vector<std::string> texts;
};

void PrintTo(const PlaybackCase &c, std::ostream *out);

// An MP4 switching subtitle mid-play, and a TS whose timeline starts at 1.4 s.
const std::vector<PlaybackCase> &playback_cases();
std::string playback_case_name(const ::testing::TestParamInfo<PlaybackCase> &info);

// A text event with the position the application saw then: the audio
// clock less the container's start time.
class TextAtPosition : public INotifyListener {
public:
    struct Shown {
        std::string text;
        long position;
    };

    TextAtPosition(SyncClockManager *clocks, long start_ms) : clocks_(clocks), start_ms_(start_ms) {}
    void on_notify(const std::string &, URLType, int, int, int, AVMediaType, NotifyType code, int,
                   const NotifyArgs &args) override;
    std::vector<Shown> shown() const;
    bool has_shown(const std::string &text) const;

private:
    SyncClockManager *const clocks_;
    const long start_ms_;
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
};

// One real-case run: the case's media through the real stages with the
// audio device stand-in, two subtitles from a local server whose cues name
// their own times, and the subtitle chain as a prepare wires it. Whatever
// runs the render passes (a stand-in loop or the render thread) hooks in
// through listen() and the two pass callbacks of play().
class SubtitlePlaybackRig {
public:
    explicit SubtitlePlaybackRig(const PlaybackCase &c);

    // Server up, stages opened, subtitle chain started. Asserts inside.
    // take_video_frames: a frame taker stands in for the video render.
    void open(bool take_video_frames);
    LocalPipeline &pipeline() { return *pipeline_; }
    SubtitleDecoder &subtitle_decoder() { return subtitle_decoder_; }
    // Hears the sub render's events from the collection it reports to.
    void listen(NotifyListenerCollection &collection);
    // Loads the selected subtitle; true once its pool reached the sub render.
    bool load_default();
    // Starts the stages and the passes, switches subtitle as the case says
    // (from this thread, as the player's command loop would), and tears down
    // in a stop's order once the sound ended: the passes first (stop_passes
    // stops the sub render), then audio, subtitles, decoding and input.
    // Whether the sound reached its end.
    bool play(const std::function<void()> &start_passes, const std::function<void()> &stop_passes);
    // Each text came while the play position was inside its cue, in the case's order.
    void expect_texts_inside_their_cues() const;

private:
    const PlaybackCase &case_;
    InputServer server_;
    long start_ms_ = -1;
    std::unique_ptr<LocalPipeline> pipeline_;
    NotifyRecorder audio_events_;
    TempDir cache_;
    SubtitleInputer inputer_;
    SubtitleDecoder subtitle_decoder_{nullptr};
    NotifyRecorder sub_render_events_;
    std::unique_ptr<TextAtPosition> text_at_position_;
    Elements elements_;
};

}  // namespace ZMedia::test
