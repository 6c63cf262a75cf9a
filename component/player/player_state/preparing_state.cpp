/*
 * Holds the steps shared by the states that prepare a play: binding each stage to the one before
 * it, and posting a single command that moves the player on. A prepare calls begin() first, then
 * connects the stages; the ready command follows from the detector's report or a direct call. The
 * values that command needs are kept under a mutex because the report can come from another
 * thread.
 */
#include "component/player/player_state/preparing_state.h"

#include "common/model/media_model.h"
#include "component/apm/z_player_apm.h"
#include "component/player/player_command/change_state_command.h"
#include "component/player/player_command/i_player_command_handler.h"
#include "component/player/player_command/playing_change_state_command.h"
#include "component/player/rendered_stream_ends.h"
#include "component/player/z_player_modules.h"
#include "component/player/z_player_settings.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"
#include "module/render/video/canvas_render.h"
#include "module/stream/input_stream_composite.h"
#include "module/subtitle/decode/subtitle_decoder.h"
#include "module/subtitle/input/subtitle_inputer.h"

namespace ZMedia {

// The detector also reports the end of later refills; they reach post_ready() as well, where the
// flag stops them.
void PreparingState::on_notify(const std::string &, URLType, int, int, int, AVMediaType, NotifyType code, int,
                               const NotifyArgs &) {
    if (code == NOTIFY_BUFFERING_END)
        post_ready();
}

void PreparingState::begin(int serial, bool is_live) {
    {
        std::lock_guard<std::mutex> lock(ready_mutex_);
        ready_posted_ = false;
        serial_ = serial;
        is_live_ = is_live;
        // The start action is copied here, so the held-back report and the ready command agree
        // even if the setting changes during the prepare.
        hold_first_frame_ = context_.settings->start_action == 1;
    }
    // The reports go out from the player's first play on.
    if (context_.modules->apm)
        context_.modules->apm->start_sender();
}

// Works downstream so that each stage is bound to its source before it runs. The decoder and
// pre-transformer are started here; the renders are only bound and seeked, and are left for the
// next state to start.
PreparingState::RenderedStreams PreparingState::connect_stages(int decode_priority,
                                                               AudioTransformParams *audio_params,
                                                               VideoTransformParams *video_params, int serial,
                                                               long position, bool accurate) {
    ZPlayerModules &modules = *context_.modules;
    ZPlayerSettings &settings = *context_.settings;
    const bool seeked = serial != -1;
    RenderedStreams streams;
    if (modules.decoder) {
        modules.decoder->set_input_stream_composite_operation(modules.input.get(), decode_priority,
                                                              settings.video_frame_cache, settings.audio_frame_cache);
        // The seek goes in before start(), so the stage begins with the new serial and position.
        // The same order is kept for the pre-transformer.
        if (seeked)
            modules.decoder->seek(serial, position, accurate);
        modules.decoder->start();
    }
    if (modules.pre_transformer) {
        modules.pre_transformer->set_decoder_operation(modules.decoder.get(), settings.audio_transform_cache);
        modules.pre_transformer->update_audio_transform_params(audio_params);
        if (seeked)
            modules.pre_transformer->seek(serial, position, accurate);
        modules.pre_transformer->start();
    }
    if (modules.canvas_render) {
        modules.canvas_render->update_video_transform_params(video_params);
        // The result says whether there is a video stream to draw. Without one the canvas gets no
        // seek, and the end of the play will not wait for it.
        streams.video = modules.canvas_render->set_video_decode_operation(modules.decoder.get());
        if (streams.video && seeked)
            modules.canvas_render->seek(serial, position, accurate);
    }
    if (modules.audio_render) {
        streams.audio = modules.audio_render->set_audio_pretransformer_operation(modules.pre_transformer.get());
        if (streams.audio && seeked)
            modules.audio_render->seek(serial, position, accurate);
    }
    if (modules.canvas_render) {
        std::lock_guard<std::mutex> lock(ready_mutex_);
        // Set in both cases, because passing false also clears a hold left over from an earlier
        // play.
        modules.canvas_render->set_pending_first_frame_notify(hold_first_frame_);
    }
    // Media with picture but no sound arms (false, true), so its completion depends on the video
    // alone. A missing render counts as an unbound stream in the same way.
    context_.ends->arm(streams.audio, streams.video);
    return streams;
}

void PreparingState::connect_subtitles(const MediaModel &model) {
    ZPlayerModules &modules = *context_.modules;
    // Subtitles need both modules; if either is missing, the play goes on without them.
    if (!modules.subtitle_inputer || !modules.subtitle_decoder)
        return;
    modules.subtitle_inputer->start(model.get_subtitle_elements());
    modules.subtitle_decoder->set_subtitle_inputer_operation(modules.subtitle_inputer.get());
    modules.subtitle_decoder->start();
    if (modules.canvas_render)
        modules.canvas_render->set_subtitle_decode_operation(modules.subtitle_decoder.get());
    // Loading comes last, when the decoder and the canvas are already connected to receive what it
    // brings.
    modules.subtitle_inputer->load_default();
}

void PreparingState::post_ready() {
    // The lock covers both the check and the posting, so two reports at the same moment cannot
    // post two commands.
    std::lock_guard<std::mutex> lock(ready_mutex_);
    if (ready_posted_)
        return;
    ready_posted_ = true;
    ZLOG(log_, LOG_LEVEL_DEBUG, "%s", ready_line_);
    // Nothing to start once this pipeline is gone.
    StaleGuard guard(context_.generations, StaleGuard::PIPELINE);
    // The hold leads to the state that draws one frame and pauses. The other branch also passes
    // the live flag, which decides how the audio render is started.
    if (hold_first_frame_)
        context_.handler->post_high_priority(
            std::make_unique<FirstFramePauseChangeStateCommand>(context_.state_manager, serial_, guard));
    else
        context_.handler->post_high_priority(
            std::make_unique<PlayingChangeStateCommand>(context_.state_manager, is_live_, serial_, guard));
}

}  // namespace ZMedia
