// Hard cases of quality switches, one table: each row's requests, then its
// events, the quality that plays afterwards and what the queues carry.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <thread>

#include <gtest/gtest.h>

#include "scripted_server.h"
#include "switch_rig.h"
#include "switch_sources.h"

namespace ZMedia::test {
namespace {

constexpr const char *MAIN = "main";
constexpr URLType AV = ZAUDIO_AND_VIDEO;
// Qualities of renditions that cannot be opened, and of one that opens only by its backup URL.
constexpr int MISSING = 1;
constexpr int REFUSED = 2;
constexpr int BLACK_HOLE = 3;
// The rig gives this one the same missing first URL as MISSING, plus a second URL that leads to
// the 360 rendition.
constexpr int BY_BACKUP = 4;

// Gives up an open once asked `patience` times.
class GiveUp : public InputStreamOpenInterruptCallback {
public:
    // With patience 0 the very first check gives up (1 > 0); with 200 the first 200 checks pass
    // and the 201st gives up.
    explicit GiveUp(int patience = 0) : patience_(patience) {}
    bool on_interrupt_check() override { return ++asked > patience_; }
    // Atomic, so that checks made on another thread and the test's own read of the count don't
    // race.
    std::atomic<int> asked{0};

private:
    const int patience_;
};

// What a row of the table works with: the rig, borrowed from the test body that outlives it, and
// the start time that turns a position into one on the packets' timeline. The helpers fix the user
// type and stream kind, so rows state only what differs.
struct Context {
    SwitchRig &rig;
    int64_t start;

    InputStreamComposite &composite() { return rig.composite(); }
    bool seamless(int quality, long position, InputStreamOpenInterruptCallback *interrupt = nullptr,
                  const std::string &user_type = MAIN) {
        return composite().switch_quality_seamless_with_gop_unaligned(user_type, AV, quality, position, 0, 2,
                                                                      interrupt);
    }
    // Hands back the switch id and drops the serial, which the rows don't look at.
    bool immediate(int quality, long position, int &id) {
        int serial = 0;
        return composite().switch_quality_immediately(MAIN, AV, quality, 0, 1, position, id, serial);
    }
    int playing_quality() { return composite().get_quality(MAIN, AV); }
    std::vector<Notification> events(int code) { return rig.recorder.of(code); }
    // The switch id a 40010 for that quality carried.
    int id_of(int quality) {
        // The first matching event wins; -1 means that no switch to that quality was ever
        // announced.
        for (const Notification &event : events(NOTIFY_QUALITY_SWITCH_START))
            if (event.quality == quality)
                return static_cast<int>(event.number(1));
        return -1;
    }
    bool wait(int code, int count = 1) { return rig.recorder.wait_for_count(code, count, 20000); }
    // Video of that quality arrives, from `position` on (packets' timeline).
    bool video_of(int quality, long position = 0, int serial = -1) {
        // Looks at everything seen so far, not only at new packets. A row that must prove that
        // video arrives after a seek therefore passes the seek's serial; -1 accepts any serial.
        return rig.wait_seen([=](const std::vector<SeenPacket> &seen) {
            for (const SeenPacket &p : seen)
                if (p.type == AVMEDIA_TYPE_VIDEO && p.quality == quality && p.position >= position &&
                    (serial == -1 || p.serial == serial))
                    return true;
            return false;
        });
    }
};

// Expects exactly one failure event in the whole run, filed under the requested quality. Its first
// number is 180 while that quality is still being read, and -1 for an unknown user type or an
// input that has ended. A failed ASSERT leaves only this helper, and the row goes on.
void expect_failed(Context &c, int quality, int64_t current, int64_t id) {
    auto failed = c.events(NOTIFY_QUALITY_SWITCH_FAILED);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].quality, quality);
    EXPECT_EQ(failed[0].number(0), current);
    EXPECT_EQ(failed[0].number(1), id);
}

// The playing quality never changes, and no other switch event came.
void expect_unchanged(Context &c) {
    EXPECT_EQ(c.playing_quality(), 180);
    EXPECT_EQ(c.rig.recorder.count(NOTIFY_QUALITY_SWITCH_APPLIED), 0);
    // Ids start at 1 in each rig, so video under quality serial 1 would mean that the first switch
    // got through after all.
    EXPECT_TRUE(c.rig.seen(AVMEDIA_TYPE_VIDEO, 1).empty());
}

void expect_refused_open(Context &c, int quality) {
    // The on-demand HTTP options retry a refused connection for seconds; an
    // application would have stopped by then.
    GiveUp give_up(200);
    // The call returns false only after the open has failed, yet the start event went out before
    // that, so the id can be looked up from it.
    EXPECT_FALSE(c.seamless(quality, 6000, &give_up));
    EXPECT_EQ(c.events(NOTIFY_QUALITY_SWITCH_START).size(), 1u);
    expect_failed(c, quality, 180, c.id_of(quality));
    // Nothing is pending: a seek applies nothing.
    long actual = 0;
    // A seek completes a pending switch, as the row ASeekWithOnePending shows. If the failed one
    // had been left pending, an applied event would turn up here.
    c.composite().seek(1000, false, actual);
    expect_unchanged(c);
}

// The name becomes the test's name, so it must be unique and made of letters, digits or
// underscores.
struct HardCase {
    const char *name;
    std::function<void(Context &)> run;
};

// Every row starts on a rig of its own, playing 180 and held, which is why the ids below can be
// written as plain numbers.
const HardCase HARD_CASES[] = {
    {"ThePlayingQuality",
     [](Context &c) {
         // Asking for the quality that already plays is announced and then fails, so both events
         // are expected.
         EXPECT_FALSE(c.seamless(180, 6000));
         EXPECT_EQ(c.events(NOTIFY_QUALITY_SWITCH_START).size(), 1u);
         expect_failed(c, 180, 180, 1);
         expect_unchanged(c);
     }},
    {"AnUnknownQuality",
     [](Context &c) {
         // No rendition has the quality 999. This is refused before any start event, though the
         // failure still carries id 1.
         EXPECT_FALSE(c.seamless(999, 6000));
         EXPECT_TRUE(c.events(NOTIFY_QUALITY_SWITCH_START).empty());
         expect_failed(c, 999, 180, 1);
         expect_unchanged(c);
     }},
    {"AnUnknownQualityWhileOneIsPending",
     [](Context &c) {
         // The refused second request must leave the first alone: no cancel, and 360 plays in the
         // end.
         ASSERT_TRUE(c.seamless(360, 6000));
         EXPECT_FALSE(c.seamless(999, 6000));
         c.rig.release();
         // The pending one still applies under its own id, not the counter's.
         ASSERT_TRUE(c.wait(NOTIFY_QUALITY_SWITCH_APPLIED));
         EXPECT_EQ(c.events(NOTIFY_QUALITY_SWITCH_APPLIED)[0].number(0), 1);
         EXPECT_TRUE(c.video_of(360));
         EXPECT_EQ(c.playing_quality(), 360);
     }},
    {"AnotherUserType",
     [](Context &c) {
         EXPECT_FALSE(c.seamless(360, 6000, nullptr, "other"));
         // Nothing plays for that user type, so neither a current quality nor a switch id exists
         // and both numbers are -1.
         expect_failed(c, 360, -1, -1);
         expect_unchanged(c);
     }},
    {"APositionBelowOne",
     [](Context &c) {
         EXPECT_FALSE(c.seamless(360, -9223372036854));
         EXPECT_EQ(c.events(NOTIFY_QUALITY_SWITCH_START).size(), 1u);
         expect_failed(c, 360, 180, 1);
         expect_unchanged(c);
     }},
    {"TwiceBeforeTheFirstRuns",
     [](Context &c) {
         ASSERT_TRUE(c.seamless(360, 6000));
         ASSERT_TRUE(c.seamless(540, 7000));
         // The second request replaces the first at once, while the rig is still held. The cancel
         // event names the quality given up (360), the one playing (180) and id 1; the replacement
         // goes on as id 2.
         auto cancelled = c.events(NOTIFY_QUALITY_SWITCH_CANCELED);
         ASSERT_EQ(cancelled.size(), 1u);
         EXPECT_EQ(cancelled[0].quality, 360);
         EXPECT_EQ(cancelled[0].number(0), 180);
         EXPECT_EQ(cancelled[0].number(1), 1);
         c.rig.release();
         ASSERT_TRUE(c.wait(NOTIFY_QUALITY_SWITCH_APPLIED));
         EXPECT_EQ(c.events(NOTIFY_QUALITY_SWITCH_APPLIED)[0].number(0), 2);
         EXPECT_TRUE(c.video_of(540));
         EXPECT_EQ(c.playing_quality(), 540);
         // Without any video the loop below would pass without checking a thing.
         EXPECT_TRUE(c.rig.seen(AVMEDIA_TYPE_VIDEO).size() > 0);
         for (const SeenPacket &p : c.rig.seen(AVMEDIA_TYPE_VIDEO))
             EXPECT_NE(p.quality, 360);
     }},
    {"SeamlessThenImmediate",
     [](Context &c) {
         ASSERT_TRUE(c.seamless(360, 8000));
         int id = 0;
         ASSERT_TRUE(c.immediate(540, 2000, id));
         // Seamless and immediate switches draw their ids from one counter: the pending switch had
         // 1, so this one gets 2.
         EXPECT_EQ(id, 2);
         auto cancelled = c.events(NOTIFY_QUALITY_SWITCH_CANCELED);
         ASSERT_EQ(cancelled.size(), 1u);
         EXPECT_EQ(cancelled[0].number(1), 1);
         c.rig.release();
         EXPECT_TRUE(c.video_of(540));
         // A later seek has nothing to flip back to.
         long actual = 0;
         // Seeking yields a new serial, and asking for video under it rules out packets queued
         // before the seek.
         int serial = c.composite().seek(1000, false, actual);
         EXPECT_TRUE(c.video_of(540, 0, serial));
         EXPECT_EQ(c.rig.recorder.count(NOTIFY_QUALITY_SWITCH_APPLIED), 0);
         EXPECT_EQ(c.playing_quality(), 540);
     }},
    {"ASeekWithOnePending",
     [](Context &c) {
         ASSERT_TRUE(c.seamless(360, 8000));
         long actual = 0;
         // The seek itself applies the pending switch. The event is read straight after the call,
         // without waiting and before the release, so it must have been sent by the time seek
         // returns.
         int serial = c.composite().seek(2000, false, actual);
         ASSERT_GT(serial, 0);
         auto applied = c.events(NOTIFY_QUALITY_SWITCH_APPLIED);
         ASSERT_EQ(applied.size(), 1u);
         EXPECT_EQ(applied[0].number(0), 1);
         EXPECT_EQ(c.playing_quality(), 360);
         c.rig.release();
         // The new quality from the seek's target, under the seek's serial.
         ASSERT_TRUE(c.video_of(360, 0, serial));
         for (const SeenPacket &p : c.rig.seen(AVMEDIA_TYPE_VIDEO))
             if (p.serial == serial) {
                 EXPECT_EQ(p.quality, 360);
                 EXPECT_GE(p.position, c.start + 2000);
             }
     }},
    {"ToAMissingFile", [](Context &c) { expect_refused_open(c, MISSING); }},
    {"ToARefusedPort", [](Context &c) { expect_refused_open(c, REFUSED); }},
    {"ToABlackHoleGivenUp",
     [](Context &c) {
         // Gives up at the first check. The server never answers this URL, so the open can't end
         // by success, and the count above zero proves that the callback was really asked.
         GiveUp give_up;
         EXPECT_FALSE(c.seamless(BLACK_HOLE, 6000, &give_up));
         EXPECT_GT(give_up.asked.load(), 0);
         expect_failed(c, BLACK_HOLE, 180, 1);
         expect_unchanged(c);
     }},
    {"ToAURLWhoseBackupWorks",
     [](Context &c) {
         ASSERT_TRUE(c.seamless(BY_BACKUP, 6000));
         c.rig.release();
         ASSERT_TRUE(c.wait(NOTIFY_QUALITY_SWITCH_APPLIED));
         EXPECT_TRUE(c.video_of(BY_BACKUP));
         // The quality is the number given in the rig's list, not the height of the file behind
         // the backup URL, so this isn't 360.
         EXPECT_EQ(c.playing_quality(), BY_BACKUP);
     }},
    {"AnInputReadToItsEnd",
     [](Context &c) {
         c.rig.release();
         ASSERT_TRUE(c.rig.wait_ended());
         // Refused at once, or reported by the demux task that was just ending.
         c.seamless(360, 6000);
         ASSERT_TRUE(c.wait(NOTIFY_QUALITY_SWITCH_FAILED));
         // With the input at its end the event reports -1 as the current quality, although
         // get_quality still answers 180.
         expect_failed(c, 360, -1, 1);
         expect_unchanged(c);
     }},
    {"AtTheEnd",
     [](Context &c) {
         // The old input ends before any packet at the position: the switch is dropped.
         ASSERT_TRUE(c.seamless(360, c.composite().get_duration()));
         // The request is accepted while held, since the old input hasn't ended yet; the failure
         // can only come once reading goes on.
         c.rig.release();
         ASSERT_TRUE(c.wait(NOTIFY_QUALITY_SWITCH_FAILED));
         expect_failed(c, 360, -1, 1);
         expect_unchanged(c);
     }},
};

class HardCases : public ::testing::TestWithParam<HardCase> {};

// Brings up one rig with good, broken and backup renditions, lets 180 play for a second, holds it
// and hands over to the row.
TEST_P(HardCases, EventsQualityAndQueuesFollowTheRule) {
    InputServer server(R"({"/hole.mp4": {"blackhole": true}})", fixtures_dir());
    std::string refused = "http://127.0.0.1:" + std::to_string(refusing_port()) + "/switch_360.mp4";
    SwitchRig rig({{switch_fixture(180), 180},
                   {switch_fixture(360), 360},
                   {switch_fixture(540), 540},
                   {server.url() + "/missing.mp4", MISSING},
                   {refused, REFUSED},
                   {server.url() + "/hole.mp4", BLACK_HOLE},
                   {server.url() + "/missing.mp4", BY_BACKUP, server.url() + "/switch_360.mp4"}});
    ASSERT_TRUE(rig.open());
    // The start time is read after the open has succeeded and before any row can switch or seek.
    Context context{rig, rig.composite().get_start_time(MAIN, AV)};
    ASSERT_TRUE(rig.wait_video_at(context.start + 1000));
    rig.hold();
    GetParam().run(context);
    // Some rows release earlier themselves, others never do. A failed ASSERT inside a row returns
    // only from its lambda, so this line is still reached and the rig isn't torn down while held.
    rig.release();
}

INSTANTIATE_TEST_SUITE_P(Table, HardCases, ::testing::ValuesIn(HARD_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The seek and the immediate switch stop an old input under the switch mutex,
// and close stops them all, while that input may be waiting for the mutex in
// its position callback. None of them may hang.
TEST(SwitchDeadlock, SeekImmediateAndCloseWhileAPositionIsReached) {
    // Nine rounds give each of the three actions three different positions: the seek gets 500, 800
    // and 1100, the immediate switch 600, 900 and 1200, the close 700, 1000 and 1300.
    for (int round = 0; round < 9; ++round) {
        // Runs on a thread of its own so that this one can notice a hang. The rig lives inside the
        // body, so its teardown is timed as well.
        auto body = std::async(std::launch::async, [round] {
            SwitchRig rig({{switch_fixture(180), 180}, {switch_fixture(360), 360}, {switch_fixture(540), 540}});
            if (!rig.open())
                return false;
            int64_t start = rig.composite().get_start_time(MAIN, AV);
            // Video at 400 is close to the earliest switch position, so the old input may reach
            // that position while the action below is stopping it. The results of the calls aren't
            // checked, as either side may win.
            rig.wait_video_at(start + 400);
            rig.composite().switch_quality_seamless_with_gop_unaligned(MAIN, AV, 360, 500 + 100 * round, 0, 1);
            long actual = 0;
            int id = 0;
            int serial = 0;
            switch (round % 3) {
            case 0:
                rig.composite().seek(200, false, actual);
                break;
            case 1:
                rig.composite().switch_quality_immediately(MAIN, AV, 540, 0, 1, 300, id, serial);
                break;
            default:
                rig.composite().close();
                break;
            }
            return true;
        });
        // Ends the whole process, because the destructor of a future from std::async waits for its
        // task. An ordinary test failure would hang right there.
        if (body.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
            std::cerr << "switch deadlock in round " << round << std::endl;
            std::abort();
        }
        // False means that the rig didn't open; a hang never gets this far.
        EXPECT_TRUE(body.get()) << "round " << round;
    }
}

}  // namespace
}  // namespace ZMedia::test
