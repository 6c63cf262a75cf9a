#pragma once

namespace ZMedia {

// What a clock decides for a frame.
enum SyncState {
    SYNC_STATE_WAIT = 1,
    SYNC_STATE_RENDER = 2,
    SYNC_STATE_DROP = 3,
};

// A named clock of the sync manager: where it stands and what to do with the
// next frame of a stream.
class IClock {
public:
    virtual ~IClock() = default;
    virtual long get_last_position() = 0;
    virtual long get_last_duration() = 0;
    // Monotonic milliseconds of the last update.
    virtual long get_last_update_system_time() = 0;
    virtual int get_serial() = 0;
    // Where the clock stands at now_ms (monotonic) while media time runs at
    // speed: a clock that plays on between updates projects its position.
    virtual long get_position_at(long now_ms, float speed) = 0;
    // How much media lies beyond the last position that will play on without
    // a new update (what a device was handed but has not played yet).
    virtual void set_playable_ahead(long media_ms) = 0;
    // Returns a SyncState; wait_ms is written only where the clock says so.
    virtual int calc_sync_state(long position_ms, int serial, long *wait_ms, int fps, float speed,
                                IClock *main_clock) = 0;
};

}  // namespace ZMedia
