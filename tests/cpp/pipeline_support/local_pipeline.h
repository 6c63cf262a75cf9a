#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "capture_log.h"
#include "common/model/media_model.h"
#include "common/notify/notify_listener_collection.h"
#include "common/transform/audio_transform_params.h"
#include "module/clock/sync_clock_manager.h"
#include "module/codec/decoder.h"
#include "module/codec/soft_decoder_component_factory.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia::test {

// Takes decoded video frames as the video render would and reports each one
// taken (50003) through its own listeners, standing in for the canvas render.
class VideoFrameTaker : public NotifyListenerCollection {
public:
    VideoFrameTaker(Decoder &decoder, DecoderComponentInfo *info);
    ~VideoFrameTaker() override;
    void start();
    void stop();
    // An end marker was taken.
    bool ended() const { return ended_; }

private:
    void run();

    Decoder &decoder_;
    DecoderComponentInfo *info_;
    WrapperReader<Decoder::FrameWrapper> *reader_;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> ended_{false};
    std::future<void> task_;
};

// The real stages on one URL: composite, software decoder, pre-transform
// chain (resampling, tempo) and, when asked, the audio render on the
// stand-in device. open() wires them; start() starts them from the input
// down, as a prepare does.
class LocalPipeline {
public:
    struct Options {
        bool live = false;
        bool audio_render = false;
        bool video_taker = false;
        int video_frames = 8;
        int audio_frames = 16;
        int audio_blocks = 16;
    };

    explicit LocalPipeline(const std::string &url);
    LocalPipeline(const std::string &url, const Options &options);
    ~LocalPipeline();

    bool open();
    void start();
    // Stops every stage, consumers first.
    void stop();

    DecoderComponentInfo *stream_of(AVMediaType type);

    CaptureLog log{"", BaseLog::LOG_LEVEL_INFO};
    Options options;
    std::unique_ptr<MediaModel> model;
    InputStreamComposite composite{&log};
    Decoder decoder{&log, new SoftDecoderComponentFactory()};
    SyncClockManager clocks{&log};
    AudioTransformParams params{&log, AV_SAMPLE_FMT_S16, 1.0f};
    PreTransformer pre_transformer{&log};
    std::unique_ptr<AudioRender> audio_render;
    std::unique_ptr<VideoFrameTaker> video_taker;

private:
    std::string url_;
    bool started_ = false;
};

}  // namespace ZMedia::test
