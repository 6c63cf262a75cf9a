/*
 * Wires the player's stages for one URL and runs them without a player. open() connects each stage
 * to the one before it and creates the optional consumers only for streams that exist; start() and
 * stop() then both go from the consumers to the input. VideoFrameTaker stands at the video end and
 * drains the decoder's frames on its own thread.
 */
#include "local_pipeline.h"

#include <list>

#include "harmony/module/render/audio/harmony_audio_render_device_factory.h"
#include "module/pretransformer/sampling_audio_pre_transform_processor.h"
#include "module/pretransformer/sound_touch_audio_pre_transform_processor.h"

namespace ZMedia::test {

namespace {
constexpr int PACKET_POOL_CAPACITY = 200;
constexpr int SOFTWARE_DECODE = 2;
}  // namespace

VideoFrameTaker::VideoFrameTaker(Decoder &decoder, DecoderComponentInfo *info)
    : decoder_(decoder), info_(info), reader_(decoder.create_codec_frame_queue_reader(info)) {}

// The thread has to be gone before its reader is given back to the decoder.
VideoFrameTaker::~VideoFrameTaker() {
    stop();
    if (reader_)
        decoder_.recycle_codec_frame_queue_reader(info_, &reader_);
}

void VideoFrameTaker::start() { task_ = std::async(std::launch::async, &VideoFrameTaker::run, this); }

// get() waits for run() to return and leaves the future invalid, so a second call, such as the
// destructor's, does nothing more.
void VideoFrameTaker::stop() {
    stopped_ = true;
    if (task_.valid())
        task_.get();
}

void VideoFrameTaker::run() {
    while (reader_ && !stopped_) {
        // A read that brings no frame only leads back to the check of stopped_, which is how a
        // stop gets through while the queue is empty.
        Decoder::FrameWrapper *frame = reader_->read(20);
        if (!frame)
            continue;
        // The 6 is the count of the arguments after it. The report comes before the recycling
        // because it still reads the frame's serials.
        if (frame->wrapper_flag() == WRAPPER_FLAG_DATA)
            notify_listeners(*info_, NOTIFY_DECODE_CACHE_DECREASE, 6, reader_->node_size(), int64_t{0},
                             int64_t{reader_->start_position()}, int64_t{reader_->end_position()}, frame->serial(),
                             frame->quality_serial());
        // Reading goes on after an end marker, and ended_ stays true from then on.
        if (frame->wrapper_flag() == WRAPPER_FLAG_END)
            ended_ = true;
        reader_->recycle(frame);
    }
}

LocalPipeline::LocalPipeline(const std::string &url) : LocalPipeline(url, Options{}) {}

LocalPipeline::LocalPipeline(const std::string &url, const Options &options) : options(options), url_(url) {}

LocalPipeline::~LocalPipeline() { stop(); }

// The first stream of that type, or null when the media has none; open() and start() use it to
// leave out the audio or video side.
DecoderComponentInfo *LocalPipeline::stream_of(AVMediaType type) {
    for (int i = 0; i < decoder.get_decode_component_info_count(); ++i)
        if (decoder.get_decoder_component_info(i)->get_media_type() == type)
            return decoder.get_decoder_component_info(i);
    return nullptr;
}

bool LocalPipeline::open() {
    auto *elements = new std::list<StreamElement *>;
    elements->push_back(new StreamElement(ZAUDIO_AND_VIDEO, 0, url_, "main", true, "", "", VIDEO_RENDER_TYPE_PLAIN,
                                          StreamElement::URL_METHOD_DEFAULT, &log));
    model = std::make_unique<MediaModel>(elements, nullptr, options.live, &log);
    if (!composite.open(model.get(), PACKET_POOL_CAPACITY, 1, nullptr))
        return false;
    decoder.set_input_stream_composite_operation(&composite, SOFTWARE_DECODE, options.video_frames,
                                                 options.audio_frames);
    // The order of the pushes matters: resampling goes in ahead of the tempo change.
    pre_transformer.push_audio_transform_processor(new SamplingAudioPreTransformProcessor(&log, 0, 0));
    pre_transformer.push_audio_transform_processor(new SoundTouchAudioPreTransformProcessor(&log));
    if (stream_of(AVMEDIA_TYPE_AUDIO)) {
        pre_transformer.set_decoder_operation(&decoder, options.audio_blocks);
        pre_transformer.update_audio_transform_params(&params);
        if (options.audio_render) {
            audio_render = std::make_unique<AudioRender>(&log, &clocks, new HarmonyAudioRenderDeviceFactory());
            audio_render->set_audio_pretransformer_operation(&pre_transformer);
        }
    }
    // Stays null without a video stream even when asked for, so callers must test it, as with
    // audio_render.
    if (options.video_taker && stream_of(AVMEDIA_TYPE_VIDEO))
        video_taker = std::make_unique<VideoFrameTaker>(decoder, stream_of(AVMEDIA_TYPE_VIDEO));
    return true;
}

// Needs a successful open(). The input starts last, so the stages behind it are already running
// when the first packets arrive.
void LocalPipeline::start() {
    started_ = true;
    if (stream_of(AVMEDIA_TYPE_AUDIO))
        pre_transformer.start();
    if (audio_render)
        audio_render->start(false);
    if (video_taker)
        video_taker->start();
    decoder.start();
    composite.start();
}

void LocalPipeline::stop() {
    // Makes a repeated stop harmless, as when the destructor follows an explicit call; before
    // start() it does nothing.
    if (!started_)
        return;
    started_ = false;
    if (audio_render)
        audio_render->stop();
    // Joins the taker's thread and returns its reader while the decoder is still running. The
    // pointer is null afterwards, so ended() must be asked before the stop.
    video_taker.reset();
    pre_transformer.stop();
    decoder.stop();
    composite.close();
}

}  // namespace ZMedia::test
