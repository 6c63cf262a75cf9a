/*
 * Builds the pipeline for a new play: it clears the old one, opens the model, starts the
 * detectors, performs the start seek and connects the stages. An interrupted or failed open, or
 * one that yields no usable stream, posts an error command and ends the work early. Otherwise the
 * ready command is posted by the buffering report, or directly for live input or when there is no
 * detector. The interrupt flag is the one value shared with another thread, under its own mutex.
 */
#include "component/player/player_state/prepare_state.h"

#include <algorithm>

#include "common/model/media_model.h"
#include "common/notify/notify_keys.h"
#include "common/transform/audio_transform_params.h"
#include "common/transform/video_transform_params.h"
#include "component/detector/cache_chain_consume_detector.h"
#include "component/detector/cache_chain_product_detector.h"
#include "component/player/player_command/error_change_state_command.h"
#include "component/player/player_command/i_player_command_handler.h"
#include "component/player/player_notify.h"
#include "component/player/player_state/pipeline_teardown.h"
#include "component/player/z_player_modules.h"
#include "component/player/z_player_settings.h"
#include "module/render/video/canvas_render.h"
#include "module/seek/seek_synchronizer.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia {

namespace {
// An accurate start seek stops this far before the end, so there is something to show.
constexpr long ACCURATE_END_MARGIN_MS = 1000;
constexpr int SOFTWARE_DECODE_PRIORITY = 2;

// Live wins over any stream count. For on-demand media the selected flags are summed as 0 or 1, so
// selected video plus selected audio gives 2 and VOD_MULTIPLE, while one or none gives VOD_SINGLE.
BufferingCheckStrategy strategy_of(const MediaModel &model) {
    if (model.is_live())
        return LIVE;
    int selected = 0;
    for (StreamElement *element : *model.get_stream_elements())
        selected += element->is_selected();
    return selected > 1 ? VOD_MULTIPLE : VOD_SINGLE;
}

}  // namespace

void PrepareState::on_state_enter(int, const NotifyArgs &args) {
    long start_position = static_cast<long>(args.get_int64(0));
    model_ = args.get_pointer<MediaModel>(1);
    audio_params_ = args.get_pointer<AudioTransformParams>(2);
    video_params_ = args.get_pointer<VideoTransformParams>(3);
    force_software_decode_ = args.get_int(4) != 0;
    // Must come before the task below: registering with the product detector can already call
    // post_ready(), which reads the serial, live flag and first-frame choice stored here. The
    // model must not be null, as it is dereferenced at once.
    begin(args.get_int(5), model_->is_live());
    inner_prepare_task(start_position);
}

// The interrupt flag is cleared on exit rather than on entry, so a request that arrives just
// before the entry still stops this prepare.
void PrepareState::on_state_exit() {
    if (context_.modules->product_detector)
        context_.modules->product_detector->remove_notify_listener(this);
    std::lock_guard<std::mutex> lock(interrupt_mutex_);
    interrupted_ = false;
}

void PrepareState::interrupt() {
    std::lock_guard<std::mutex> lock(interrupt_mutex_);
    interrupted_ = true;
}

// Serves both the input, which gets this object as its callback for the open, and the check made
// after the open returns.
bool PrepareState::on_interrupt_check() {
    std::lock_guard<std::mutex> lock(interrupt_mutex_);
    return interrupted_;
}

void PrepareState::inner_prepare_task(long start_position) {
    // The old pipeline goes before modules.input is replaced below, since that assignment destroys
    // whatever input is still held. The settings are read only after reset(), which fills them for
    // this play.
    tear_down_pipeline(context_);
    reset(model_);

    ZPlayerModules &modules = *context_.modules;
    ZPlayerSettings &settings = *context_.settings;
    modules.input = std::make_unique<InputStreamComposite>(log_);
    modules.input->add_notify_listener(context_.listener);
    bool opened = modules.input->open(model_, settings.input.packet_pool_size, settings.input.open_attempts, this);
    // Checked before the open result, so an open that gave up because of an interrupt is reported
    // as interrupted and not as a stream error.
    if (on_interrupt_check()) {
        context_.handler->post_high_priority(
            std::make_unique<ErrorChangeStateCommand>(context_.state_manager, NOTIFY_PREPARE_INTERRUPTED));
        return;
    }
    if (!opened) {
        context_.handler->post_high_priority(
            std::make_unique<ErrorChangeStateCommand>(context_.state_manager, NOTIFY_STREAM_OPEN_ERROR));
        return;
    }
    // Every stream was unsupported (each reported): nothing would ever end the play.
    if (modules.input->get_sub_input_stream_count() == 0) {
        context_.handler->post_high_priority(
            std::make_unique<ErrorChangeStateCommand>(context_.state_manager, NOTIFY_CODEC_NOT_SUPPORTED));
        return;
    }

    if (modules.product_detector) {
        modules.product_detector->start(modules.input.get(), modules.decoder.get(), modules.pre_transformer.get(),
                                        modules.canvas_render.get(), modules.audio_render.get(), modules.seek_synchronizer.get(),
                                        &settings.buffering,
                                        &settings.input, strategy_of(*model_));
        // Told at once whether the caches are filled.
        if (!model_->is_live())
            modules.product_detector->add_notify_listener(this);
        // The player's listener is added after this state, and for live input too, where this
        // state itself does not listen.
        modules.product_detector->add_notify_listener(context_.listener);
    }
    if (modules.consume_detector)
        modules.consume_detector->start(modules.canvas_render.get(), modules.audio_render.get());

    int serial = -1;
    long position = 0;
    bool accurate = false;
    // The seek precedes the input's start, and the serial and position it yields are handed to the
    // stages so that they agree with the input.
    seek_to_start(start_position, serial, position, accurate);
    modules.input->start();
    // Forced software decoding overrides the configured type. Otherwise types 1 to 3 pass through
    // unchanged and anything else, such as 0 or 5, becomes 0.
    int priority = 0;
    if (force_software_decode_)
        priority = SOFTWARE_DECODE_PRIORITY;
    else if (settings.decode_type >= 1 && settings.decode_type <= 3)
        priority = settings.decode_type;
    connect_stages(priority, audio_params_, video_params_, serial, position, accurate);
    connect_subtitles(*model_);
    // Live input starts at once; without a detector nothing would say when.
    if (model_->is_live() || !modules.product_detector)
        post_ready();
}

void PrepareState::seek_to_start(long start_position, int &serial, long &position, bool &accurate) {
    InputStreamComposite &input = *context_.modules->input;
    accurate = context_.settings->seek_mode.load() == 1;
    // With a duration of 10000 and a start of 9800, an accurate seek is limited to 9000, while a
    // non-accurate one keeps 9800.
    long limit = accurate ? input.get_duration() - ACCURATE_END_MARGIN_MS : input.get_duration();
    position = std::min(limit, start_position);
    // Also catches a limit that is zero or negative: an accurate start in a clip of 800 gives a
    // limit of -200. No input seek is made, and the stages get the input's current serial with
    // position 0.
    if (position < 1) {
        serial = input.get_serial();
        position = 0;
        return;
    }
    long actual = 0;
    serial = input.seek(position, accurate, actual);
    // A failed seek does not end the prepare. It is reported, and the serial of -1 makes
    // connect_stages() skip the seeks of all stages.
    if (serial == -1) {
        notify_player(context_.listener, NotifyKeys::player(), NOTIFY_START_SEEK_FAILED,
                      static_cast<int64_t>(position), accurate ? 1 : 0);
        return;
    }
    // The stages must follow the position the input really reached, which can differ from the one
    // requested.
    position = actual;
}

}  // namespace ZMedia
