/*
 * Carries out a seek: it pauses the stages, moves the input, passes the new serial and position
 * down the pipeline and waits for the synchroniser to finish. Every outcome, including failure,
 * ends in the completion handler, which reports the result and posts the command for the next
 * state. That handler may run during entry or later, so the target, serial and generation it needs
 * are stored in members before the seek begins.
 */
#include "component/player/player_state/seeking_state.h"

#include "common/notify/notify_keys.h"
#include "component/player/player_command/change_state_command.h"
#include "component/player/player_command/i_player_command_handler.h"
#include "component/player/player_command/playing_change_state_command.h"
#include "component/player/player_notify.h"
#include "component/player/rendered_stream_ends.h"
#include "component/player/z_player_modules.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"
#include "module/render/video/canvas_render.h"
#include "module/seek/seek_synchronizer.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia {

void SeekingState::on_state_enter(int, const NotifyArgs &args) {
    ZPlayerModules &modules = *context_.modules;
    // Ends a synchronisation still running before its completion's values change.
    if (modules.seek_synchronizer)
        modules.seek_synchronizer->stop();
    long position = static_cast<long>(args.get_int64(0));
    bool accurate = args.get_int(1) != 0;
    auto previous = static_cast<PlayerStateEnum>(args.get_int(2));
    serial_ = args.get_int(3);
    // Announced before the generation is captured below, so entry_ belongs to this seek and not to
    // the one before it.
    context_.generations->on_seek_started();
    // The seek plays every rendered stream again, up to its end.
    context_.ends->rearm();
    entry_ = context_.generations->now();
    switch (previous) {
    case PlayerStateEnum::FIRST_FRAME_PAUSE:
    case PlayerStateEnum::PAUSED:
    case PlayerStateEnum::PAUSED_RENDER:
        // A paused player goes to the first-frame state, so the picture at the new position is
        // drawn and then held.
        target_ = PlayerStateEnum::FIRST_FRAME_PAUSE;
        break;
    case PlayerStateEnum::PLAYING:
    case PlayerStateEnum::COMPLETED:
        // A seek from the end starts playback again, just as one made while playing does. If
        // another seek then arrives with SEEKING as its previous state, the target stays PLAYING.
        target_ = PlayerStateEnum::PLAYING;
        break;
    default:
        // A seek during a seek keeps where the first one led.
        break;
    }
    ZLOG(log_, LOG_LEVEL_INFO, "seek state enter start");
    // Without an input there is nothing to move, but completion is still called so that the player
    // leaves this state.
    if (!modules.input) {
        on_seek_complete(position, false);
        return;
    }
    // All stages stand still while the input moves, so none goes on working with old data in the
    // middle of the change.
    if (modules.decoder)
        modules.decoder->pause();
    if (modules.pre_transformer)
        modules.pre_transformer->pause();
    if (modules.canvas_render)
        modules.canvas_render->pause();
    if (modules.audio_render)
        modules.audio_render->pause();

    long reached = 0;
    int serial = modules.input->seek(position, accurate, reached);
    // The stages get no new serial and keep their old data. Decoder and pre-transformer run again,
    // while the renders stay paused for the following state to deal with.
    if (serial == -1) {
        if (modules.decoder)
            modules.decoder->resume();
        if (modules.pre_transformer)
            modules.pre_transformer->resume();
        on_seek_complete(position, false);
        return;
    }
    // Each stage gets the same serial and the position the input reached, not the one requested.
    // All of them are seeked before the input and decoder resume, so new data does not meet a
    // stage that still expects the old serial.
    if (modules.decoder)
        modules.decoder->seek(serial, reached, accurate);
    if (modules.pre_transformer)
        modules.pre_transformer->seek(serial, reached, accurate);
    if (modules.canvas_render)
        modules.canvas_render->seek(serial, reached, accurate);
    if (modules.audio_render)
        modules.audio_render->seek(serial, reached, accurate);
    modules.input->resume();
    if (modules.decoder)
        modules.decoder->resume();
    if (modules.pre_transformer)
        modules.pre_transformer->resume();
    // With nothing to wait for, the seek counts as complete once the stages have been told.
    if (!modules.seek_synchronizer) {
        on_seek_complete(reached, true);
        return;
    }
    // Without an audio render the reader is empty, and the synchroniser has only the video readers
    // to go by.
    SeekSynchronizer::AudioReader audio_reader(
        modules.audio_render ? modules.audio_render->create_audio_render_transform_wrapper_reader_proxy() : nullptr);
    // Without any reader the synchroniser completes at once, on this thread.
    modules.seek_synchronizer->start(video_readers(), std::move(audio_reader), serial, reached, false, this);
    ZLOG(log_, LOG_LEVEL_INFO, "seek state enter end");
}

SeekSynchronizer::VideoReaders SeekingState::video_readers() {
    SeekSynchronizer::VideoReaders readers;
    if (!context_.modules->canvas_render)
        return readers;
    // The unique_ptr frees only the list. Its elements are raw pointers, so the proxies outlive it
    // and are handed on to the readers.
    std::unique_ptr<std::list<VideoDecodeWrapperReaderProxy *>> proxies(
        context_.modules->canvas_render->create_video_decode_wrapper_reader_proxys());
    for (VideoDecodeWrapperReaderProxy *proxy : *proxies)
        readers.emplace_back(proxy);
    return readers;
}

// Called directly for a seek that fails or needs no waiting, and otherwise by the synchroniser.
// The listener hears the result before the next state is requested.
void SeekingState::on_seek_complete(long position, bool success) {
    notify_player(context_.listener, NotifyKeys::player(), success ? NOTIFY_SEEK_SUCCESS : NOTIFY_SEEK_FAILED,
                  static_cast<int64_t>(position));
    PlayerStateEnum previous = context_.state_manager->get_previous_state();
    AudioRender *audio = context_.modules->audio_render.get();
    // Flushes only after a successful seek and only if the render was ever started; after a
    // failure its contents still match the unchanged position.
    if (success && audio && audio->is_start())
        audio->flush();
    // Uses the generation captured on entry instead of the current one, so a completion that
    // arrives after a newer seek has begun is recognised as stale.
    StaleGuard guard(context_.generations, StaleGuard::PIPELINE_AND_SEEK, entry_);
    // The order of the cases matters: a paused player returns to the first-frame state even if the
    // seek failed. A failed seek from COMPLETED goes back there, since no new position was
    // reached; in the remaining cases playback continues.
    std::unique_ptr<IPlayerCommand> follow_up;
    if (target_ == PlayerStateEnum::FIRST_FRAME_PAUSE)
        follow_up = std::make_unique<FirstFramePauseChangeStateCommand>(context_.state_manager, serial_, guard);
    else if (!success && previous == PlayerStateEnum::COMPLETED)
        follow_up = std::make_unique<CompleteChangeStateCommand>(context_.state_manager, serial_, guard);
    else
        follow_up = std::make_unique<PlayingChangeStateCommand>(context_.state_manager, false, serial_, guard);
    context_.handler->post_high_priority(std::move(follow_up));
}

}  // namespace ZMedia
