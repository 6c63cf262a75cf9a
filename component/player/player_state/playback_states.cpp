#include "component/player/player_state/playback_states.h"

#include "component/player/z_player_modules.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"

namespace ZMedia {

void start_or_resume_audio_render(PlayerStateContext &context, bool is_live) {
    AudioRender *render = context.modules->audio_render.get();
    if (!render)
        return;
    if (render->is_start())
        render->resume();
    else
        render->start(!is_live);
}

namespace {

void pause_audio_render(PlayerStateContext &context) {
    if (context.modules->audio_render)
        context.modules->audio_render->pause();
}

}  // namespace

void FirstFramePauseState::on_state_enter(int, const NotifyArgs &) { pause_audio_render(context_); }

void PauseState::on_state_enter(int, const NotifyArgs &) {
    pause_audio_render(context_);
    if (context_.modules->decoder)
        context_.modules->decoder->pause();
    if (context_.modules->pre_transformer)
        context_.modules->pre_transformer->pause();
}

void PauseRenderState::on_state_enter(int, const NotifyArgs &) { pause_audio_render(context_); }

}  // namespace ZMedia
