#pragma once

#include "common/fsm/base_state.h"
#include "common/log/logable.h"
#include "component/player/player_generations.h"
#include "component/player/player_state/player_state_context.h"
#include "module/seek/seek_synchronizer.h"
#include "module/seek/seek_synchronizer_finish_listener.h"

namespace ZMedia {

// SEEKING: the consumers pause, the input seeks under a new serial that every
// stage is given, the producers go on, and the result leads back to playing,
// to the first-frame hold or, after a failed seek from there, to COMPLETED.
class SeekingState : public BaseState, public SeekSynchronizerFinishListener, public Logable {
public:
    explicit SeekingState(const PlayerStateContext &context) : Logable(context.log), context_(context) {}

    // Values: position, accurate, the state current when the seek ran, serial.
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}
    // From the synchroniser's task that finished last.
    void on_seek_synchronizer_finish(long position) override { on_seek_complete(position, true); }

private:
    void on_seek_complete(long position, bool success);
    // One reader per bound video stream, from the canvas render.
    SeekSynchronizer::VideoReaders video_readers();

    PlayerStateContext context_;
    // Where the seek leads: FIRST_FRAME_PAUSE or PLAYING.
    PlayerStateEnum target_ = PlayerStateEnum::PLAYING;
    int serial_ = 0;
    // The follow-up belongs to this seek only.
    PlayerGenerations::Stamp entry_;
};

}  // namespace ZMedia
