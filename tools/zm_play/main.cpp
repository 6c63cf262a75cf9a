// Headless player front end: opens one medium through the engine's input,
// decodes every stream and reports what came out.
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "common/model/media_model.h"
#include "module/codec/decoder.h"
#include "module/codec/soft_decoder_component_factory.h"
#include "module/stream/input_stream_composite.h"

#include "console_log.h"
#include "frame_counter.h"

using namespace ZMedia;

namespace {

constexpr int PACKET_POOL_CAPACITY = 256;
constexpr int OPEN_ATTEMPTS = 3;
constexpr int VIDEO_FRAME_CACHE = 8;
constexpr int AUDIO_FRAME_CACHE = 16;
constexpr int SOFTWARE_DECODE = 2;
constexpr int END_TIMEOUT_MS = 120000;

BaseLog::ZPlayer2LogLevel log_level_from_env() {
    const char *level = std::getenv("ZM_LOG_LEVEL");
    int value = level ? std::atoi(level) : BaseLog::LOG_LEVEL_WARNING;
    if (value < BaseLog::LOG_LEVEL_ERROR || value > BaseLog::LOG_LEVEL_VERBOSE)
        value = BaseLog::LOG_LEVEL_WARNING;
    return static_cast<BaseLog::ZPlayer2LogLevel>(value);
}

std::unique_ptr<MediaModel> single_url_model(const std::string &url, BaseLog *log) {
    auto *elements = new std::list<StreamElement *>;
    elements->push_back(new StreamElement(ZAUDIO_AND_VIDEO, 0, url, "main", true, "", "",
                                          VIDEO_RENDER_TYPE_PLAIN, StreamElement::URL_METHOD_DEFAULT, log));
    return std::make_unique<MediaModel>(elements, nullptr, false, log);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s URL\n", argv[0]);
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
    std::vector<std::unique_ptr<FrameCounter>> counters;
    for (int i = 0; i < decoder.get_decode_component_info_count(); ++i)
        counters.push_back(std::make_unique<FrameCounter>(decoder, decoder.get_decoder_component_info(i)));
    decoder.start();
    composite.start();

    bool ended = true;
    for (auto &counter : counters)
        ended = counter->wait_end(END_TIMEOUT_MS) && ended;

    // Consumers first, then the decoder, then the input.
    for (auto &counter : counters)
        counter->stop();
    decoder.stop();
    composite.close();

    long total = 0;
    for (auto &counter : counters) {
        std::printf("stream %d %s: %ld frames, %ld..%ld ms\n", counter->stream_index(),
                    av_get_media_type_string(static_cast<AVMediaType>(counter->media_type())), counter->frames(),
                    counter->first_position(), counter->last_position());
        total += counter->frames();
    }
    if (!ended)
        std::fprintf(stderr, "a stream did not reach its end\n");
    return ended && total > 0 ? 0 : 1;
}
