// Main and follow clocks through the manager, with a driven time source.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "common/notify/notify_listener_collection.h"
#include "module/clock/follow_video_clock.h"
#include "module/clock/main_clock.h"
#include "module/clock/sync_clock_manager.h"

using namespace ZMedia;

namespace {

// Each wait is preset to this value before the call, so reading it back afterwards proves the call
// left the wait alone. No expected wait in the tables equals it.
constexpr long UNTOUCHED = -999;
const std::string VIDEO = SyncClockManager::MEDIA_TYPE_CLOCK_NAME;
const std::string AUDIO = SyncClockManager::AUDIO_MAIN_CLOCK_NAME;

// Events go into a plain vector without a lock, and the test reads them right after its calls. It
// relies on the notification arriving on the calling thread, before calc_sync_state returns.
struct Recorder : INotifyListener {
    struct Event {
        NotifyType code;
        int64_t value;
    };
    std::vector<Event> events;
    // The checks run inside the callback, so a report with a wrong URL type or argument count
    // fails in the case that raised it, under its SCOPED_TRACE name.
    void on_notify(const std::string &, URLType url_type, int, int, int, AVMediaType, NotifyType code, int argc,
                   const NotifyArgs &args) override {
        EXPECT_EQ(url_type, ZURLTYPE_INVALID);
        EXPECT_EQ(argc, 1);
        events.push_back({code, args.get_int64(0)});
    }
};

// Advances add up: each one moves the clock on from the step before, so steps with advance 0 offer
// several frames at the same instant.
struct Step {
    long advance_ms;  // time passes before the frame is offered
    long position;
    int serial;
    int result;
    long wait;        // UNTOUCHED: the call must not write it
};

// The main clock is fed once, at the start time.
struct MainSetup {
    // While this is false no main clock is set and the other three fields are ignored, which is
    // what the empty braces in the table mean.
    bool present = false;
    int serial = 0;
    long position = 0;
    long playable_ahead = 0;  // 0: it stays at its position
};

// A case that leaves out the last two values expects no report at all, because the number of
// events is compared with late_reports in every case.
struct Case {
    const char *name;
    float speed;
    int fps;
    MainSetup main;
    std::vector<Step> steps;
    int late_reports = 0;
    long late_value = 0;
};

// Frames of 40 ms at 25 fps; time starts at 1000 ms.
std::vector<Step> late_run(int drops, long lateness) {
    // The first two frames set the rhythm, then every frame comes 40 + lateness ms after the one
    // before. With a lateness of 160 each step is 200 ms, and the report still says 160 after
    // thirteen drops: a drop restarts the timing, so lateness does not add up over the run. The
    // rendered frame that closes the run expects a wait of 0, so its lateness is not carried
    // forward as it is for a single late frame.
    std::vector<Step> s = {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, 0}};
    long pos = 80;
    for (int i = 0; i < drops; i++, pos += 40) {
        s.push_back({40 + lateness, pos, 1, SYNC_STATE_DROP, 0});
    }
    s.push_back({40 + lateness, pos, 1, SYNC_STATE_RENDER, 0});
    return s;
}

// The first frame of a serial renders without writing the wait, hence UNTOUCHED in the first step
// of each case and again after the serial changes. The second frame renders at once too, but does
// write it. From the third on, the distance between positions decides.
std::vector<Case> cases() {
    // With a main clock of the same serial, the third frame waits (position - main position) /
    // speed: (80 - 10) / 1 = 70, or 35 at speed 2.0. When the main clock plays on at 2.0 it stands
    // at 10 + 30 * 2 = 70 after 30 ms, leaving (80 - 70) / 2 = 5. With only 20 ms playable it
    // stops at 30, leaving (80 - 30) / 2 = 25. Without a main clock, a frame taken 1 ms early
    // returns 41: that 1 ms plus its own 40. The refused speeds expect the 40 ms of speed 1.0.
    return {
        {"first two frames render at once, the third waits",
         1.0f, 25, {},
         {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, 0},
          {0, 80, 1, SYNC_STATE_WAIT, 40}, {39, 80, 1, SYNC_STATE_RENDER, 41}}},
        {"a frame inside the tolerance renders",
         1.0f, 25, {},
         {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, 0},
          {36, 80, 1, SYNC_STATE_RENDER, 44}}},
        {"speed 2.0 halves the wait without a main clock",
         2.0f, 25, {},
         {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, 0},
          {0, 80, 1, SYNC_STATE_WAIT, 20}}},
        {"a new serial renders at once and starts over",
         1.0f, 25, {},
         {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, 0},
          {0, 5000, 2, SYNC_STATE_RENDER, UNTOUCHED}, {0, 5040, 2, SYNC_STATE_RENDER, 0},
          {0, 5080, 2, SYNC_STATE_WAIT, 40}}},
        {"video ahead of the main clock of its serial waits longer",
         1.0f, 25, {true, 1, 10},
         {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, -10},
          {0, 80, 1, SYNC_STATE_WAIT, 70}}},
        {"speed 2.0 halves the distance to the main clock too: media time passes twice as fast",
         2.0f, 25, {true, 1, 10},
         {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, -5},
          {0, 80, 1, SYNC_STATE_WAIT, 35}}},
        // Fed at 1000 with 10 ms, the sound reaches 80 ms at 1070: the frame
        // is due then, however long ago the last frame was taken.
        {"the main clock plays on from its update: a frame is due when it reaches the frame",
         1.0f, 25, {true, 1, 10, 100},
         {{30, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, -40},
          {20, 80, 1, SYNC_STATE_WAIT, 20}}},
        {"speed 2.0: the main clock plays on twice as fast",
         2.0f, 25, {true, 1, 10, 1000},
         {{30, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, -35},
          {0, 80, 1, SYNC_STATE_WAIT, 5}}},
        {"the main clock plays on no further than what the device holds",
         2.0f, 25, {true, 1, 10, 20},
         {{30, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, -15},
          {0, 80, 1, SYNC_STATE_WAIT, 25}}},
        {"a main clock of another serial is not followed",
         1.0f, 25, {true, 7, 10},
         {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, 0},
          {0, 80, 1, SYNC_STATE_WAIT, 40}}},
        {"25 fps: thirteen late frames dropped, the fourteenth rendered and reported",
         1.0f, 25, {true, 9, 0}, late_run(13, 160), 1, 160},
        {"fps 0: one late frame dropped, the next rendered",
         1.0f, 0, {true, 9, 0}, late_run(1, 300), 1, 300},
        {"a refused speed keeps the old one",
         0.0f, 25, {},
         {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, 0},
          {0, 80, 1, SYNC_STATE_WAIT, 40}}},
        {"an infinite speed is refused",
         std::numeric_limits<float>::infinity(), 25, {},
         {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, 0},
          {0, 80, 1, SYNC_STATE_WAIT, 40}}},
        {"a speed that is not a number is refused",
         std::numeric_limits<float>::quiet_NaN(), 25, {},
         {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, 0},
          {0, 80, 1, SYNC_STATE_WAIT, 40}}},
    };
}

}  // namespace

TEST(ClockSyncTest, FollowClockDecisions) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        // The clocks read this variable by reference through the lambda, so it is declared before
        // the manager that owns them and outlives them.
        long now = 1000;
        auto time = [&now] { return now; };
        NotifyListenerCollection notify;
        Recorder recorder;
        notify.add_notify_listener(&recorder);
        // The manager gets no time source here because only calc_sync_state is called on it; the
        // clocks carry their own.
        SyncClockManager manager(nullptr);
        manager.set_speed(c.speed);
        if (c.main.present) {
            // The manager takes ownership of the raw pointer and deletes the clock later, so the
            // test must not.
            manager.set_main_clock(AUDIO, new MainClock(nullptr, time));
            long unused = UNTOUCHED;
            // This single feed happens at 1000 ms, before any step advances the time. Positions
            // the main clock plays on to are therefore counted from 1000.
            manager.calc_sync_state(AUDIO, c.main.position, c.main.serial, 25, &unused, 0, c.main.playable_ahead);
        }
        manager.add_follow_clock(VIDEO, new FollowVideoClock(nullptr, &notify, time));
        for (size_t i = 0; i < c.steps.size(); i++) {
            const Step &s = c.steps[i];
            now += s.advance_ms;
            // Preset anew for every step; a value left from the step before would hide a call that
            // writes nothing.
            long wait = UNTOUCHED;
            EXPECT_EQ(manager.calc_sync_state(VIDEO, s.position, s.serial, c.fps, &wait), s.result) << "step " << i;
            EXPECT_EQ(wait, s.wait) << "step " << i;
        }
        // The count is checked before the values, since the loop below would pass without checking
        // anything if no report had come.
        ASSERT_EQ(static_cast<int>(recorder.events.size()), c.late_reports);
        for (auto &e : recorder.events) {
            EXPECT_EQ(e.code, NOTIFY_VIDEO_RENDER_TOO_LATE);
            EXPECT_EQ(e.value, c.late_value);
        }
        // The recorder is declared after the collection and so destroyed before it; taking it out
        // first keeps the collection from holding a pointer to a dead object.
        notify.remove_notify_listener(&recorder);
    }
}

// Without a main clock the lateness is carried in real ms: a late frame
// shortens the next wait by it, a dropped frame gives back its real length.
TEST(ClockSyncTest, LateFramesWithoutMainClockCarryTheirLatenessForward) {
    struct Run {
        float speed;
        long late_ms;  // of the third frame, drawn
        long wait_after_late;
        long wait_after_drop;  // for the frame after a dropped one
    };
    // At speed 1.0 a 40 ms frame drawn 50 ms late leaves 40 - 50 = -10 until the next one. At 2.0
    // the frame lasts 20 real ms, and 25 ms late leaves -5. After the drop one real frame length
    // is added back: -10 + 40 = 30 and -5 + 20 = 15.
    for (const Run &run : {Run{1.0f, 50, 40 - 50, 30}, Run{2.0f, 25, 20 - 25, 15}}) {
        SCOPED_TRACE(run.speed);
        long now = 1000;
        SyncClockManager manager(nullptr);
        manager.set_speed(run.speed);
        // Without a listener collection the clock must still decide, so this run also covers the
        // null pointer.
        manager.add_follow_clock(VIDEO, new FollowVideoClock(nullptr, nullptr, [&now] { return now; }));
        long wait = 0;
        // These two calls only bring the clock past the two frames that render at once; their
        // results are covered by the table above.
        manager.calc_sync_state(VIDEO, 0, 1, 25, &wait);
        manager.calc_sync_state(VIDEO, 40, 1, 25, &wait);
        const long frame_ms = static_cast<long>(40 / run.speed);
        // The third frame is due one real frame length after the second, so the time moves by that
        // length plus the lateness: 90 ms at speed 1.0, 45 ms at 2.0.
        now += frame_ms + run.late_ms;
        EXPECT_EQ(manager.calc_sync_state(VIDEO, 80, 1, 25, &wait), SYNC_STATE_RENDER);
        EXPECT_EQ(wait, run.wait_after_late);
        // 600 ms on: dropped.
        now += 600;
        EXPECT_EQ(manager.calc_sync_state(VIDEO, 120, 1, 25, &wait), SYNC_STATE_DROP);
        EXPECT_EQ(wait, 0);
        // No time passes after the drop, so the returned wait is the whole carried amount. The 600
        // ms gap itself is not carried, or this frame would be late too.
        EXPECT_EQ(manager.calc_sync_state(VIDEO, 160, 1, 25, &wait), SYNC_STATE_WAIT);
        EXPECT_EQ(wait, run.wait_after_drop);
    }
}

TEST(ClockSyncTest, MainClockTracksPositionAndDuration) {
    long now = 500;
    MainClock clock(nullptr, [&now] { return now; });
    long wait = UNTOUCHED;
    // The main clock answers RENDER on each call here and leaves the wait alone; it sets the pace
    // and does not follow one. The first call with a serial has no earlier position to measure
    // from, so the duration is 0.
    EXPECT_EQ(clock.calc_sync_state(100, 3, &wait, 25, 1.0f, nullptr), SYNC_STATE_RENDER);
    EXPECT_EQ(clock.get_last_duration(), 0) << "new serial";
    now = 520;
    EXPECT_EQ(clock.calc_sync_state(121, 3, &wait, 25, 1.0f, nullptr), SYNC_STATE_RENDER);
    // The duration is the step between two positions of one serial, 121 - 100 = 21, not the 20 ms
    // that passed on the time source.
    EXPECT_EQ(clock.get_last_duration(), 21);
    EXPECT_EQ(clock.get_last_position(), 121);
    EXPECT_EQ(clock.get_last_update_system_time(), 520);
    EXPECT_EQ(clock.get_serial(), 3);
    EXPECT_EQ(wait, UNTOUCHED);
}

// Between two blocks the sound goes on: the position runs on at the speed,
// up to the end of what the device was handed.
TEST(ClockSyncTest, MainClockPlaysOnUntilTheDeviceRunsOut) {
    long now = 500;
    MainClock clock(nullptr, [&now] { return now; });
    EXPECT_EQ(clock.get_position_at(900, 1.0f), 0) << "never fed";
    // The wait pointer may be null for a main clock, as it never writes through it.
    clock.calc_sync_state(100, 3, nullptr, 25, 1.0f, nullptr);
    EXPECT_EQ(clock.get_position_at(530, 1.0f), 100) << "nothing said to play on";
    clock.set_playable_ahead(50);
    struct Look {
        long at;
        float speed;
        long position;
    };
    // The position is 100 + elapsed * speed, held between 100 and 100 + 50. At 520 and speed 2.0
    // that is 100 + 20 * 2 = 140; at 600 it would be 200 and stops at 150. A look at 490, before
    // the update, stays at 100 and does not run backwards.
    for (const Look &look : {Look{500, 1.0f, 100}, Look{520, 1.0f, 120}, Look{520, 2.0f, 140},
                             Look{520, 0.5f, 110}, Look{600, 1.0f, 150}, Look{490, 1.0f, 100}}) {
        EXPECT_EQ(clock.get_position_at(look.at, look.speed), look.position) << look.at << " x" << look.speed;
    }
    now = 520;
    // Each feed clears the playable amount, so set_playable_ahead has to follow every
    // calc_sync_state made directly on the clock. Otherwise the position stands still at the new
    // block.
    clock.calc_sync_state(121, 3, nullptr, 25, 1.0f, nullptr);
    EXPECT_EQ(clock.get_position_at(560, 1.0f), 121) << "a new block says again how far it plays on";
}

namespace {

// Its answers are fixed, so a position read through the manager shows which clock was asked, and
// the counter shows when one was deleted.
struct CountedClock : IClock {
    explicit CountedClock(int *deleted, long position = 0) : deleted(deleted), position(position) {}
    ~CountedClock() override { ++*deleted; }
    long get_last_position() override { return position; }
    long get_last_duration() override { return 0; }
    long get_last_update_system_time() override { return 0; }
    int get_serial() override { return 0; }
    int calc_sync_state(long, int, long *, int, float, IClock *) override { return SYNC_STATE_RENDER; }
    long get_position_at(long, float) override { return position; }
    void set_playable_ahead(long) override {}
    int *deleted;
    long position;
};

}  // namespace

TEST(ClockSyncTest, ManagerOwnsAndReplacesClocks) {
    // Declared outside the block because the clocks still held by the manager write to it when the
    // manager is destroyed.
    int deleted = 0;
    {
        SyncClockManager manager(nullptr);
        EXPECT_EQ(manager.get_current_position(), 0);
        EXPECT_FALSE(manager.is_valid());
        long wait = 77;
        // A name without a clock answers WAIT and leaves the wait as it was, so a caller has to
        // give it a starting value.
        EXPECT_EQ(manager.calc_sync_state("nobody", 10, 1, 25, &wait), SYNC_STATE_WAIT);
        EXPECT_EQ(wait, 77);

        manager.add_follow_clock("b", new CountedClock(&deleted, 20));
        manager.add_follow_clock("a", new CountedClock(&deleted, 10));
        // "b" was added first, so it is the order of the names that decides and not the order of
        // adding.
        EXPECT_EQ(manager.get_current_position(), 10) << "first follow clock by name";
        // Adding under a name already in use deletes the old clock at once, and only that one.
        manager.add_follow_clock("a", new CountedClock(&deleted, 11));
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(manager.get_current_position(), 11);

        manager.set_main_clock(AUDIO, new CountedClock(&deleted, 500));
        EXPECT_TRUE(manager.is_valid());
        EXPECT_EQ(manager.get_current_position(), 500);
        manager.set_main_clock(AUDIO, new CountedClock(&deleted, 600));
        EXPECT_EQ(deleted, 2) << "replacing the main clock deletes the old one";
        // A null clock removes the main clock; from then on its name is unknown to calc_sync_state
        // as well.
        manager.set_main_clock(AUDIO, nullptr);
        EXPECT_EQ(deleted, 3);
        EXPECT_FALSE(manager.is_valid());
        EXPECT_EQ(manager.calc_sync_state(AUDIO, 10, 1, 25, &wait), SYNC_STATE_WAIT) << "removed";

        manager.remove_follow_clock("b");
        EXPECT_EQ(deleted, 4);
        // Removing a name that is no longer there does nothing, in particular no second delete.
        manager.remove_follow_clock("b");
        EXPECT_EQ(deleted, 4);
        manager.set_main_clock(AUDIO, new CountedClock(&deleted));
    }
    // Four were deleted along the way; the last two are follow clock "a" and the main clock set
    // just before the block ends.
    EXPECT_EQ(deleted, 6) << "the manager deletes what it still holds";
}

// The position the application sees is the clock's less the start time of
// the stream whose block or frame set it; a replaced clock starts from 0.
TEST(ClockSyncTest, PlayPositionTakesOffTheStartTimeOfWhatSetTheClock) {
    SyncClockManager manager(nullptr);
    EXPECT_EQ(manager.get_current_play_position(), 0);
    long wait = 0;
    manager.add_follow_clock(VIDEO, new FollowVideoClock(nullptr, nullptr));
    // The sixth argument is the start time of the stream: 5000 - 1400 = 3600 for the application,
    // while get_current_position keeps the plain 5000.
    manager.calc_sync_state(VIDEO, 5000, 1, 25, &wait, 1400);
    EXPECT_EQ(manager.get_current_position(), 5000);
    EXPECT_EQ(manager.get_current_play_position(), 3600) << "the follow clock without a main clock";

    manager.set_main_clock(AUDIO, new MainClock(nullptr));
    manager.calc_sync_state(AUDIO, 2900, 1, 0, nullptr, 1400);
    EXPECT_EQ(manager.get_current_play_position(), 1500);
    // Leaving out the start time means 0, not the value of the block before; otherwise this would
    // give 2950 - 1400 = 1550.
    manager.calc_sync_state(AUDIO, 2950, 1, 0, nullptr);
    EXPECT_EQ(manager.get_current_play_position(), 2950) << "each block brings its own start time";

    // This leaves a start time of 1400 behind for the replacement to forget. If it survived, the
    // fresh clock at 0 would show -1400.
    manager.calc_sync_state(AUDIO, 3000, 1, 0, nullptr, 1400);
    manager.set_main_clock(AUDIO, new MainClock(nullptr));
    EXPECT_EQ(manager.get_current_play_position(), 0);
    manager.set_main_clock(AUDIO, nullptr);
    manager.add_follow_clock(VIDEO, new FollowVideoClock(nullptr, nullptr));
    // The first follow clock was fed with a start time of 1400. Kept, it would turn this 700 into
    // -700.
    manager.calc_sync_state(VIDEO, 700, 1, 25, &wait);
    EXPECT_EQ(manager.get_current_play_position(), 700) << "a new follow clock forgets the old start time";
}

// Subtitles and the application read the position the sound has reached now.
TEST(ClockSyncTest, PositionsPlayOnWithTheSoundAtTheSpeed) {
    long now = 1000;
    auto time = [&now] { return now; };
    // get_current_position takes no time argument, so the manager needs the time source itself,
    // and it must be the same one the main clock was fed by.
    SyncClockManager manager(nullptr, time);
    manager.set_speed(2.0f);
    manager.set_main_clock(AUDIO, new MainClock(nullptr, time));
    manager.calc_sync_state(AUDIO, 2900, 1, 0, nullptr, 1400, 100);
    now += 30;
    // 30 ms at speed 2.0 move the sound by 60: 2900 + 60 = 2960, and less the start time of 1400
    // that is 1560.
    EXPECT_EQ(manager.get_current_position(), 2960);
    EXPECT_EQ(manager.get_current_play_position(), 1560);
    now += 1000;
    // 1030 ms at double speed would add 2060; the 100 ms handed over are the limit, in media time
    // and not divided by the speed.
    EXPECT_EQ(manager.get_current_position(), 3000) << "no further than the device holds";
}
