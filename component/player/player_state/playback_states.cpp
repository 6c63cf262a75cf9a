/*
 * Runs the player states in which playback holds or has ended, and supplies the render start,
 * resume and pause helpers that the playing state also uses. Entering a state acts on the modules
 * reached through the shared context, and a render that is absent is skipped. The first-frame
 * state is the one that stays busy after its entry: it listens to the canvas render and pauses
 * both renders once a frame is reported as drawn. Its active flag, guarded by a mutex, decides
 * whether such a report still counts.
 */
#include "component/player/player_state/playback_states.h"

#include "component/player/z_player_modules.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"
#include "module/render/video/canvas_render.h"

namespace ZMedia {

void start_or_resume_audio_render(PlayerStateContext &context, bool is_live) {
    AudioRender *render = context.modules->audio_render.get();
    if (!render)
        return;
    // A render that was started before is resumed, so a pause followed by play does not go through
    // start() again. The live flag matters only for a first start, which receives its negation:
    // true for on-demand media, false for live.
    if (render->is_start())
        render->resume();
    else
        render->start(!is_live);
}

void start_or_resume_canvas_render(PlayerStateContext &context) {
    CanvasRender *render = context.modules->canvas_render.get();
    if (!render)
        return;
    // Without a video stream it does not start; the sound plays alone.
    if (render->is_start())
        render->resume();
    else
        render->start();
}

namespace {

void pause_audio_render(PlayerStateContext &context) {
    if (context.modules->audio_render)
        context.modules->audio_render->pause();
}

void pause_canvas_render(PlayerStateContext &context) {
    if (context.modules->canvas_render)
        context.modules->canvas_render->pause();
}

}  // namespace

void pause_renders(PlayerStateContext &context) {
    pause_canvas_render(context);
    pause_audio_render(context);
}

// The flag is set before the listener is added, so a frame reported right after registration is
// not ignored. The lock is released first because on_notify() takes the same non-recursive mutex.
void FirstFramePauseState::on_state_enter(int, const NotifyArgs &) {
    {
        std::lock_guard<std::mutex> lock(active_mutex_);
        active_ = true;
    }
    if (context_.modules->canvas_render)
        context_.modules->canvas_render->add_notify_listener(this);
    // The sound is held before the canvas starts, so only the picture advances while the frame is
    // awaited.
    pause_audio_render(context_);
    // One frame is drawn; its first-frame report waits while the canvas holds it back.
    start_or_resume_canvas_render(context_);
}

// Taking the mutex after removing the listener waits for a handler that is already running. One
// that gets the lock later finds the flag false and leaves the renders to the next state.
void FirstFramePauseState::on_state_exit() {
    if (context_.modules->canvas_render)
        context_.modules->canvas_render->remove_notify_listener(this);
    std::lock_guard<std::mutex> lock(active_mutex_);
    active_ = false;
}

void FirstFramePauseState::on_notify(const std::string &, URLType, int, int, int, AVMediaType, NotifyType code, int,
                                     const NotifyArgs &) {
    if (code != NOTIFY_VIDEO_FRAME_RENDERED)
        return;
    // Held until both pauses are done, so the state cannot finish its exit between the check and
    // the pauses.
    std::lock_guard<std::mutex> lock(active_mutex_);
    if (!active_)
        return;
    pause_audio_render(context_);
    pause_canvas_render(context_);
}

// Pauses the consumers first, then the stages that feed them. PlayingState resumes the decoder and
// pre-transformer on entry, which undoes this.
void PauseState::on_state_enter(int, const NotifyArgs &) {
    pause_renders(context_);
    if (context_.modules->decoder)
        context_.modules->decoder->pause();
    if (context_.modules->pre_transformer)
        context_.modules->pre_transformer->pause();
}

void PauseRenderState::on_state_enter(int, const NotifyArgs &) { pause_renders(context_); }

// The last picture stays; the sound has ended.
void CompleteState::on_state_enter(int, const NotifyArgs &) { pause_canvas_render(context_); }

}  // namespace ZMedia
