// Headless player front end: opens one medium through the engine's input,
// decodes it, plays its sound in real time through the pre-transform chain,
// the audio render and the OS audio device, and counts the video frames.
// ZM_OHAUDIO_WAV names a WAV file that receives what was played.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "common/model/media_model.h"
#include "common/transform/audio_transform_params.h"
#include "harmony/module/render/audio/harmony_audio_render_device_factory.h"
#include "module/clock/sync_clock_manager.h"
#include "module/codec/decoder.h"
#include "module/codec/soft_decoder_component_factory.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/pretransformer/sampling_audio_pre_transform_processor.h"
#include "module/pretransformer/sound_touch_audio_pre_transform_processor.h"
#include "module/render/audio/audio_render.h"
#include "module/stream/input_stream_composite.h"

#include <ohaudio/ohaudio_standin.h>

#include "console_log.h"
#include "frame_counter.h"
#include "playback_listener.h"

using namespace ZMedia;

namespace {

constexpr int PACKET_POOL_CAPACITY = 256;
constexpr int OPEN_ATTEMPTS = 3;
constexpr int VIDEO_FRAME_CACHE = 8;
constexpr int AUDIO_FRAME_CACHE = 16;
constexpr int AUDIO_BLOCK_CACHE = 16;
constexpr int SOFTWARE_DECODE = 2;
// Past the medium's own length, how long playback may take to end.
constexpr int END_MARGIN_MS = 15000;

BaseLog::ZPlayer2LogLevel log_level_from_env() {
    const char *level = std::getenv("ZM_LOG_LEVEL");
    int value = level ? std::atoi(level) : BaseLog::LOG_LEVEL_ERROR;
    if (value < BaseLog::LOG_LEVEL_ERROR || value > BaseLog::LOG_LEVEL_VERBOSE)
        value = BaseLog::LOG_LEVEL_ERROR;
    return static_cast<BaseLog::ZPlayer2LogLevel>(value);
}

std::unique_ptr<MediaModel> single_url_model(const std::string &url, BaseLog *log) {
    auto *elements = new std::list<StreamElement *>;
    elements->push_back(new StreamElement(ZAUDIO_AND_VIDEO, 0, url, "main", true, "", "",
                                          VIDEO_RENDER_TYPE_PLAIN, StreamElement::URL_METHOD_DEFAULT, log));
    return std::make_unique<MediaModel>(elements, nullptr, false, log);
}

bool has_audio(Decoder &decoder) {
    for (int i = 0; i < decoder.get_decode_component_info_count(); ++i)
        if (decoder.get_decoder_component_info(i)->get_media_type() == AVMEDIA_TYPE_AUDIO)
            return true;
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2 || (argc > 2 && (argc != 4 || std::strcmp(argv[2], "--speed") != 0))) {
        std::fprintf(stderr, "usage: %s URL [--speed S]\n", argv[0]);
        return 2;
    }
    const float speed = argc == 4 ? std::strtof(argv[3], nullptr) : 1.0f;
    if (!(speed > 0)) {
        std::fprintf(stderr, "the speed must be above 0\n");
        return 2;
    }
    ConsoleLog log(log_level_from_env());
    std::unique_ptr<MediaModel> model = single_url_model(argv[1], &log);

    InputStreamComposite composite(&log);
    if (!composite.open(model.get(), PACKET_POOL_CAPACITY, OPEN_ATTEMPTS, nullptr)) {
        std::fprintf(stderr, "could not open %s\n", argv[1]);
        return 1;
    }
    std::printf("opened: %d streams, duration %ld ms\n", composite.get_sub_input_stream_count(),
                composite.get_duration());

    Decoder decoder(&log, new SoftDecoderComponentFactory());
    decoder.set_input_stream_composite_operation(&composite, SOFTWARE_DECODE, VIDEO_FRAME_CACHE,
                                                 AUDIO_FRAME_CACHE);
    // Audio frames go through the chain; the others are only counted.
    std::vector<std::unique_ptr<FrameCounter>> counters;
    for (int i = 0; i < decoder.get_decode_component_info_count(); ++i) {
        DecoderComponentInfo *info = decoder.get_decoder_component_info(i);
        if (info->get_media_type() != AVMEDIA_TYPE_AUDIO)
            counters.push_back(std::make_unique<FrameCounter>(decoder, info));
    }

    SyncClockManager clocks(&log);
    clocks.set_speed(speed);
    AudioTransformParams params(&log, AV_SAMPLE_FMT_S16, speed);
    PreTransformer pre_transformer(&log);
    pre_transformer.push_audio_transform_processor(new SamplingAudioPreTransformProcessor(&log, 0, 0));
    pre_transformer.push_audio_transform_processor(new SoundTouchAudioPreTransformProcessor(&log));
    AudioRender audio_render(&log, &clocks, new HarmonyAudioRenderDeviceFactory());
    PlaybackListener playback;
    audio_render.add_notify_listener(&playback);

    const bool audio = has_audio(decoder);
    if (audio) {
        pre_transformer.set_decoder_operation(&decoder, AUDIO_BLOCK_CACHE);
        pre_transformer.update_audio_transform_params(&params);
        pre_transformer.start();
        audio_render.set_audio_pretransformer_operation(&pre_transformer);
        audio_render.start(false);
    }
    decoder.start();
    composite.start();

    const int timeout_ms = static_cast<int>(composite.get_duration() / speed) + END_MARGIN_MS;
    bool ended = !audio || playback.wait_end(timeout_ms);
    for (auto &counter : counters)
        ended = counter->wait_end(audio ? 0 : timeout_ms) && ended;

    // Consumers first, then the producers feeding them.
    audio_render.stop();
    for (auto &counter : counters)
        counter->stop();
    pre_transformer.stop();
    decoder.stop();
    composite.close();

    long total = 0;
    for (const auto &capture : standin::ohaudio::captures()) {
        const long frame_bytes = 2L * capture.channels;
        const long heard_ms = capture.sample_rate > 0 ? capture.played_bytes / frame_bytes * 1000 / capture.sample_rate : 0;
        std::printf("audio device: %d Hz, %d channels, %ld ms heard\n", capture.sample_rate, capture.channels,
                    heard_ms);
        total += heard_ms > 0;
    }
    for (auto &counter : counters) {
        std::printf("stream %d %s: %ld frames, %ld..%ld ms\n", counter->stream_index(),
                    av_get_media_type_string(static_cast<AVMediaType>(counter->media_type())), counter->frames(),
                    counter->first_position(), counter->last_position());
        total += counter->frames();
    }
    if (!ended)
        std::fprintf(stderr, "playback did not reach its end\n");
    return ended && total > 0 ? 0 : 1;
}
