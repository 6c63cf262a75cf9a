// Main and follow clocks through the manager, with a driven time source.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/notify/notify_listener_collection.h"
#include "module/clock/follow_video_clock.h"
#include "module/clock/main_clock.h"
#include "module/clock/sync_clock_manager.h"

using namespace ZMedia;

namespace {

constexpr long UNTOUCHED = -999;
const std::string VIDEO = SyncClockManager::MEDIA_TYPE_CLOCK_NAME;
const std::string AUDIO = SyncClockManager::AUDIO_MAIN_CLOCK_NAME;

struct Recorder : INotifyListener {
    struct Event {
        NotifyType code;
        int64_t value;
    };
    std::vector<Event> events;
    void on_notify(const std::string &, URLType url_type, int, int, int, AVMediaType, NotifyType code, int argc,
                   const NotifyArgs &args) override {
        EXPECT_EQ(url_type, ZURLTYPE_INVALID);
        EXPECT_EQ(argc, 1);
        events.push_back({code, args.get_int64(0)});
    }
};

struct Step {
    long advance_ms;  // time passes before the frame is offered
    long position;
    int serial;
    int result;
    long wait;        // UNTOUCHED: the call must not write it
};

struct MainSetup {
    bool present = false;
    int serial = 0;
    long position = 0;
};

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
    std::vector<Step> s = {{0, 0, 1, SYNC_STATE_RENDER, UNTOUCHED}, {0, 40, 1, SYNC_STATE_RENDER, 0}};
    long pos = 80;
    for (int i = 0; i < drops; i++, pos += 40) {
        s.push_back({40 + lateness, pos, 1, SYNC_STATE_DROP, 0});
    }
    s.push_back({40 + lateness, pos, 1, SYNC_STATE_RENDER, 0});
    return s;
}

std::vector<Case> cases() {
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
    };
}

}  // namespace

TEST(ClockSyncTest, FollowClockDecisions) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        long now = 1000;
        auto time = [&now] { return now; };
        NotifyListenerCollection notify;
        Recorder recorder;
        notify.add_notify_listener(&recorder);
        SyncClockManager manager(nullptr);
        manager.set_speed(c.speed);
        if (c.main.present) {
            manager.set_main_clock(AUDIO, new MainClock(nullptr, time));
            long unused = UNTOUCHED;
            manager.calc_sync_state(AUDIO, c.main.position, c.main.serial, 25, &unused);
        }
        manager.add_follow_clock(VIDEO, new FollowVideoClock(nullptr, &notify, time));
        for (size_t i = 0; i < c.steps.size(); i++) {
            const Step &s = c.steps[i];
            now += s.advance_ms;
            long wait = UNTOUCHED;
            EXPECT_EQ(manager.calc_sync_state(VIDEO, s.position, s.serial, c.fps, &wait), s.result) << "step " << i;
            EXPECT_EQ(wait, s.wait) << "step " << i;
        }
        ASSERT_EQ(static_cast<int>(recorder.events.size()), c.late_reports);
        for (auto &e : recorder.events) {
            EXPECT_EQ(e.code, NOTIFY_VIDEO_RENDER_TOO_LATE);
            EXPECT_EQ(e.value, c.late_value);
        }
        notify.remove_notify_listener(&recorder);
    }
}

TEST(ClockSyncTest, LateFramesWithoutMainClockCarryTheirLatenessForward) {
    long now = 1000;
    SyncClockManager manager(nullptr);
    manager.add_follow_clock(VIDEO, new FollowVideoClock(nullptr, nullptr, [&now] { return now; }));
    long wait = 0;
    manager.calc_sync_state(VIDEO, 0, 1, 25, &wait);
    manager.calc_sync_state(VIDEO, 40, 1, 25, &wait);
    // 50 ms late: rendered, and the next frame's wait is shortened by it.
    now += 90;
    EXPECT_EQ(manager.calc_sync_state(VIDEO, 80, 1, 25, &wait), SYNC_STATE_RENDER);
    EXPECT_EQ(wait, 40 - 50);
    // 560 ms late: dropped; the saved lateness gives back one frame duration.
    now += 600;
    EXPECT_EQ(manager.calc_sync_state(VIDEO, 120, 1, 25, &wait), SYNC_STATE_DROP);
    EXPECT_EQ(wait, 0);
}

TEST(ClockSyncTest, MainClockTracksPositionAndDuration) {
    long now = 500;
    MainClock clock(nullptr, [&now] { return now; });
    long wait = UNTOUCHED;
    EXPECT_EQ(clock.calc_sync_state(100, 3, &wait, 25, 1.0f, nullptr), SYNC_STATE_RENDER);
    EXPECT_EQ(clock.get_last_duration(), 0) << "new serial";
    now = 520;
    EXPECT_EQ(clock.calc_sync_state(121, 3, &wait, 25, 1.0f, nullptr), SYNC_STATE_RENDER);
    EXPECT_EQ(clock.get_last_duration(), 21);
    EXPECT_EQ(clock.get_last_position(), 121);
    EXPECT_EQ(clock.get_last_update_system_time(), 520);
    EXPECT_EQ(clock.get_serial(), 3);
    EXPECT_EQ(wait, UNTOUCHED);
}

namespace {

struct CountedClock : IClock {
    explicit CountedClock(int *deleted, long position = 0) : deleted(deleted), position(position) {}
    ~CountedClock() override { ++*deleted; }
    long get_last_position() override { return position; }
    long get_last_duration() override { return 0; }
    long get_last_update_system_time() override { return 0; }
    int get_serial() override { return 0; }
    int calc_sync_state(long, int, long *, int, float, IClock *) override { return SYNC_STATE_RENDER; }
    int *deleted;
    long position;
};

}  // namespace

TEST(ClockSyncTest, ManagerOwnsAndReplacesClocks) {
    int deleted = 0;
    {
        SyncClockManager manager(nullptr);
        EXPECT_EQ(manager.get_current_position(), 0);
        EXPECT_FALSE(manager.is_valid());
        long wait = 77;
        EXPECT_EQ(manager.calc_sync_state("nobody", 10, 1, 25, &wait), SYNC_STATE_WAIT);
        EXPECT_EQ(wait, 77);

        manager.add_follow_clock("b", new CountedClock(&deleted, 20));
        manager.add_follow_clock("a", new CountedClock(&deleted, 10));
        EXPECT_EQ(manager.get_current_position(), 10) << "first follow clock by name";
        manager.add_follow_clock("a", new CountedClock(&deleted, 11));
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(manager.get_current_position(), 11);

        manager.set_main_clock(AUDIO, new CountedClock(&deleted, 500));
        EXPECT_TRUE(manager.is_valid());
        EXPECT_EQ(manager.get_current_position(), 500);
        manager.set_main_clock(AUDIO, new CountedClock(&deleted, 600));
        EXPECT_EQ(deleted, 2) << "replacing the main clock deletes the old one";
        manager.set_main_clock(AUDIO, nullptr);
        EXPECT_EQ(deleted, 3);
        EXPECT_FALSE(manager.is_valid());
        EXPECT_EQ(manager.calc_sync_state(AUDIO, 10, 1, 25, &wait), SYNC_STATE_WAIT) << "removed";

        manager.remove_follow_clock("b");
        EXPECT_EQ(deleted, 4);
        manager.remove_follow_clock("b");
        EXPECT_EQ(deleted, 4);
        manager.set_main_clock(AUDIO, new CountedClock(&deleted));
    }
    EXPECT_EQ(deleted, 6) << "the manager deletes what it still holds";
}
