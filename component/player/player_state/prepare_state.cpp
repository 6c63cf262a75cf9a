#include "component/player/player_state/prepare_state.h"

#include <algorithm>

#include "common/model/media_model.h"
#include "common/transform/audio_transform_params.h"
#include "common/transform/video_transform_params.h"
#include "common/notify/notify_keys.h"
#include "component/player/player_command/change_state_command.h"
#include "component/player/player_command/error_change_state_command.h"
#include "component/player/player_command/i_player_command_handler.h"
#include "component/player/player_command/playing_change_state_command.h"
#include "component/player/player_notify.h"
#include "component/player/player_state/pipeline_teardown.h"
#include "component/player/z_player_modules.h"
#include "component/player/z_player_settings.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia {

namespace {
// An accurate start seek stops this far before the end, so there is something to show.
constexpr long ACCURATE_END_MARGIN_MS = 1000;
constexpr int SOFTWARE_DECODE_PRIORITY = 2;
}  // namespace

PrepareState::PrepareState(const PlayerStateContext &context) : Logable(context.log), context_(context) {}

void PrepareState::on_state_enter(int argc, const NotifyArgs &args) {
    long start_position = static_cast<long>(args.get_int64(0));
    model_ = args.get_pointer<MediaModel>(1);
    audio_params_ = args.get_pointer<AudioTransformParams>(2);
    video_params_ = args.get_pointer<VideoTransformParams>(3);
    force_software_decode_ = args.get_int(4) != 0;
    serial_ = args.get_int(5);
    inner_prepare_task(start_position);
}

void PrepareState::on_state_exit() {
    std::lock_guard<std::mutex> lock(interrupt_mutex_);
    interrupted_ = false;
}

void PrepareState::interrupt() {
    std::lock_guard<std::mutex> lock(interrupt_mutex_);
    interrupted_ = true;
}

bool PrepareState::on_interrupt_check() {
    std::lock_guard<std::mutex> lock(interrupt_mutex_);
    return interrupted_;
}

void PrepareState::inner_prepare_task(long start_position) {
    {
        std::lock_guard<std::mutex> lock(ready_mutex_);
        ready_posted_ = false;
    }
    tear_down_pipeline(context_);
    reset(model_);

    ZPlayerModules &modules = *context_.modules;
    ZPlayerSettings &settings = *context_.settings;
    modules.input = std::make_unique<InputStreamComposite>(log_);
    modules.input->add_notify_listener(context_.listener);
    bool opened = modules.input->open(model_, settings.input.packet_pool_size, settings.input.open_attempts, this);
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

    int serial = -1;
    long position = 0;
    bool accurate = false;
    seek_to_start(start_position, serial, position, accurate);
    modules.input->start();
    connect_stages(serial, position, accurate);
    // Nothing measures buffering yet: a prepared pipeline is ready at once.
    post_ready();
}

bool PrepareState::seek_to_start(long start_position, int &serial, long &position, bool &accurate) {
    InputStreamComposite &input = *context_.modules->input;
    accurate = context_.settings->seek_mode.load() == 1;
    long limit = accurate ? input.get_duration() - ACCURATE_END_MARGIN_MS : input.get_duration();
    position = std::min(limit, start_position);
    if (position < 1) {
        serial = input.get_serial();
        position = 0;
        return true;
    }
    long actual = 0;
    serial = input.seek(position, accurate, actual);
    if (serial == -1) {
        notify_player(context_.listener, NotifyKeys::player(), NOTIFY_START_SEEK_FAILED, static_cast<int64_t>(position),
                      accurate ? 1 : 0);
        return false;
    }
    position = actual;
    return true;
}

void PrepareState::connect_stages(int serial, long position, bool accurate) {
    ZPlayerModules &modules = *context_.modules;
    ZPlayerSettings &settings = *context_.settings;
    const bool seeked = serial != -1;
    if (modules.decoder) {
        DecodePriority priority = 0;
        if (force_software_decode_)
            priority = SOFTWARE_DECODE_PRIORITY;
        else if (settings.decode_type >= 1 && settings.decode_type <= 3)
            priority = settings.decode_type;
        modules.decoder->set_input_stream_composite_operation(modules.input.get(), priority,
                                                              settings.video_frame_cache, settings.audio_frame_cache);
        if (seeked)
            modules.decoder->seek(serial, position, accurate);
        modules.decoder->start();
    }
    if (modules.pre_transformer) {
        modules.pre_transformer->set_decoder_operation(modules.decoder.get(), settings.audio_transform_cache);
        modules.pre_transformer->update_audio_transform_params(audio_params_);
        if (seeked)
            modules.pre_transformer->seek(serial, position, accurate);
        modules.pre_transformer->start();
    }
    if (modules.audio_render) {
        bool has_audio = modules.audio_render->set_audio_pretransformer_operation(modules.pre_transformer.get());
        if (has_audio && seeked)
            modules.audio_render->seek(serial, position, accurate);
    }
}

void PrepareState::post_ready() {
    std::lock_guard<std::mutex> lock(ready_mutex_);
    if (ready_posted_)
        return;
    ready_posted_ = true;
    ZLOG(log_, LOG_LEVEL_DEBUG, "PrepareState::on_cache_chain_changed success");
    // Nothing to start once this pipeline is gone.
    StaleGuard guard(context_.generations, StaleGuard::PIPELINE);
    if (context_.settings->start_action == 1)
        context_.handler->post_high_priority(
            std::make_unique<FirstFramePauseChangeStateCommand>(context_.state_manager, serial_, guard));
    else
        context_.handler->post_high_priority(
            std::make_unique<PlayingChangeStateCommand>(context_.state_manager, model_->is_live(), serial_, guard));
}

}  // namespace ZMedia
