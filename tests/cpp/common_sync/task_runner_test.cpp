/*
 * Drives a TaskRunner, which repeats a pass function on its own thread between a begin and a
 * finish hook, through start, stop, pause, resume, park, wake and sleep. The tests hand it a
 * Passes object as the pass function, so they can count passes, hold one at a gate and run code on
 * the task thread. Each test waits for a count with reached() before it acts, and uses a short
 * quiet wait to show that no further pass begins. Counters in the hooks show that each begin is
 * matched by one finish.
 */
#include "common/sync/task_runner.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace ZMedia {
namespace {

using std::chrono::milliseconds;

// Counts the passes a runner makes. A pass may be held until the test opens
// the gate, and may run an action of the test's on the task thread.
class Passes {
public:
    // Counts itself and signals before it waits at the gate, so reached() can return while the
    // pass is still held. The action runs outside the lock because it may block for long or call
    // into the runner, and the test must still get the mutex meanwhile. With no action set the
    // pass returns true and the loop goes on.
    bool pass() {
        std::function<bool()> action;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++entered_;
            condition_.notify_all();
            condition_.wait(lock, [this] { return open_; });
            // Read only after the gate opens, so a held pass takes the action in force when it is
            // let through, not the one from when it entered.
            action = action_;
        }
        return action ? action() : true;
    }
    // Runs on the task thread in each pass from now on; its result ends the task when false.
    void set_action(std::function<bool()> action) {
        std::lock_guard<std::mutex> lock(mutex_);
        action_ = std::move(action);
    }
    void set_open(bool open) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = open;
        }
        // One condition serves both the pass waiting for the gate and the test waiting for a
        // count, so everyone is woken and checks their own predicate.
        condition_.notify_all();
    }
    int entered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return entered_;
    }
    // True once `count` passes began; false when they did not within `wait`.
    bool reached(int count, milliseconds wait = milliseconds(10000)) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Tests for at least `count`, because a free-running task may be several passes further on
        // by the time the waiter wakes.
        return condition_.wait_for(lock, wait, [&] { return entered_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    // Never set back, not even between two runs, so a test of a later run has to compare with a
    // count it read before.
    int entered_ = 0;
    bool open_ = true;
    std::function<bool()> action_;
};

// Long enough for a wrongly running task to show itself; a correct one never waits on it.
const milliseconds kQuiet(60);

struct Fixture {
    // The counters and passes stand before the runner so that they are destroyed after it. The
    // hooks use them from the task thread, which may still be running when an ASSERT leaves a test
    // early.
    Passes passes;
    std::atomic<int> begins{0};
    std::atomic<int> finishes{0};
    TaskRunner runner{[this] { return passes.pass(); }, [this] { ++finishes; },
                      [this] {
                          ++begins;
                          return true;
                      }};
};

TEST(TaskRunnerTest, StartAndStopCountOnceEach) {
    Fixture f;
    EXPECT_FALSE(f.runner.stop()) << "stop before any start";
    EXPECT_FALSE(f.runner.is_started());
    EXPECT_TRUE(f.runner.start());
    EXPECT_FALSE(f.runner.start()) << "second start";
    EXPECT_TRUE(f.runner.is_started());
    EXPECT_TRUE(f.passes.reached(1));
    EXPECT_TRUE(f.runner.stop());
    EXPECT_FALSE(f.runner.stop()) << "second stop";
    EXPECT_EQ(f.begins.load(), 1);
    EXPECT_EQ(f.finishes.load(), 1);
    // Restartable: a second run gets its own begin and finish.
    int before = f.passes.entered();
    EXPECT_TRUE(f.runner.start());
    // The count stood still after stop(), so one more than `before` can only come from the second
    // run.
    EXPECT_TRUE(f.passes.reached(before + 1));
    EXPECT_TRUE(f.runner.stop());
    EXPECT_EQ(f.begins.load(), 2);
    EXPECT_EQ(f.finishes.load(), 2);
}

TEST(TaskRunnerTest, StopFlagIsUpFromStopUntilTheNextStart) {
    Fixture f;
    EXPECT_FALSE(f.runner.stop_requested());
    // Raises the flag although there is no task to stop.
    f.runner.stop();
    // Readers of the flag (an open in progress) see a stop given before the start.
    EXPECT_TRUE(f.runner.stop_requested());
    EXPECT_TRUE(*f.runner.stop_flag());
    ASSERT_TRUE(f.runner.start());
    EXPECT_FALSE(f.runner.stop_requested());
    f.runner.stop();
    EXPECT_TRUE(f.runner.stop_requested());
}

TEST(TaskRunnerTest, ATaskThatEndsByItselfStaysStartedUntilStopped) {
    Fixture f;
    // The first pass returns false, which ends the loop but not the run.
    f.passes.set_action([] { return false; });
    ASSERT_TRUE(f.runner.start());
    ASSERT_TRUE(f.passes.reached(1));
    // The stage still holds what the task used: only stop() releases it.
    EXPECT_FALSE(f.passes.reached(2, kQuiet));
    // A run lasts until an outside stop(), so a start in between is refused even though no more
    // passes are made.
    EXPECT_FALSE(f.runner.start());
    EXPECT_TRUE(f.runner.is_started());
    EXPECT_TRUE(f.runner.stop());
    EXPECT_EQ(f.finishes.load(), 1);
}

TEST(TaskRunnerTest, BeginThatFailsSkipsTheLoop) {
    Passes passes;
    std::atomic<int> finishes{0};
    // The finish hook runs even when begin returns false, so it has to cope with a begin that got
    // only part of the way.
    TaskRunner runner([&] { return passes.pass(); }, [&] { ++finishes; }, [] { return false; });
    ASSERT_TRUE(runner.start());
    EXPECT_FALSE(passes.reached(1, kQuiet));
    EXPECT_TRUE(runner.stop());
    EXPECT_EQ(finishes.load(), 1);
}

struct ToggleCase {
    const char *name;
    std::vector<bool> pause_calls;  // true: pause(), false: resume()
    std::vector<bool> results;
};

TEST(TaskRunnerTest, PauseAndResumeSayWhetherTheyChangedTheState) {
    const ToggleCase cases[] = {
        {"pause, pause", {true, true}, {true, false}},
        {"resume unpaused", {false}, {false}},
        {"pause, resume, resume", {true, false, false}, {true, true, false}},
        {"pause, resume, pause", {true, false, true}, {true, true, true}},
    };
    for (const ToggleCase &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        ASSERT_TRUE(f.runner.start());
        for (size_t i = 0; i < c.pause_calls.size(); ++i)
            EXPECT_EQ(c.pause_calls[i] ? f.runner.pause() : f.runner.resume(), c.results[i]) << "call " << i;
        // The last call alone settles the state, whether or not it changed anything: a resume of
        // an unpaused runner returns false and leaves it unpaused.
        EXPECT_EQ(f.runner.is_paused(), c.pause_calls.back());
        EXPECT_TRUE(f.runner.stop());
        EXPECT_FALSE(f.runner.is_paused()) << "stop clears the pause";
    }
}

TEST(TaskRunnerTest, PauseHoldsTheNextPassUntilResume) {
    Fixture f;
    // The closed gate keeps pass 1 in flight until the pause is set. Otherwise an unknown number
    // of passes could begin before it and the count of 2 would prove nothing.
    f.passes.set_open(false);
    ASSERT_TRUE(f.runner.start());
    ASSERT_TRUE(f.passes.reached(1));
    // The pass in flight finishes; the next one waits for the resume.
    f.runner.pause();
    f.passes.set_open(true);
    EXPECT_FALSE(f.passes.reached(2, kQuiet));
    EXPECT_TRUE(f.runner.resume());
    EXPECT_TRUE(f.passes.reached(2));
    EXPECT_TRUE(f.runner.stop());
}

TEST(TaskRunnerTest, PauseBeforeStartRunsBeginButHoldsThePasses) {
    Fixture f;
    f.runner.pause();
    ASSERT_TRUE(f.runner.start());
    ASSERT_TRUE(f.passes.reached(0));
    // This wait also gives the task thread time to run begin, which is checked next: a pause holds
    // the loop back, not the begin hook.
    EXPECT_FALSE(f.passes.reached(1, kQuiet));
    EXPECT_EQ(f.begins.load(), 1);
    f.runner.resume();
    EXPECT_TRUE(f.passes.reached(1));
    EXPECT_TRUE(f.runner.stop());
}

TEST(TaskRunnerTest, ParkHoldsTheTaskUntilWake) {
    Fixture f;
    // Every pass parks again, so the stop() at the end may meet a parked task too.
    f.passes.set_action([&f] {
        f.runner.park();
        return true;
    });
    ASSERT_TRUE(f.runner.start());
    ASSERT_TRUE(f.passes.reached(1));
    EXPECT_FALSE(f.passes.reached(2, kQuiet));
    // A resume is no wake.
    f.runner.resume();
    EXPECT_FALSE(f.passes.reached(2, kQuiet));
    f.runner.wake();
    EXPECT_TRUE(f.passes.reached(2));
    EXPECT_TRUE(f.runner.stop());
}

TEST(TaskRunnerTest, AWakeDuringThePassCancelsItsPark) {
    // The pass saw the end of the old input; a seek that came in meanwhile
    // must not be lost to the park that follows.
    Fixture f;
    // Holds pass 1 ahead of its action, so that the wake surely falls after the pass began and
    // before it parks.
    f.passes.set_open(false);
    f.passes.set_action([&f] {
        f.runner.park();
        return true;
    });
    ASSERT_TRUE(f.runner.start());
    ASSERT_TRUE(f.passes.reached(1));
    f.runner.wake();
    f.passes.set_open(true);
    EXPECT_TRUE(f.passes.reached(2));
    EXPECT_TRUE(f.runner.stop());
}

TEST(TaskRunnerTest, AWakeBeforeThePassDoesNotCancelItsPark) {
    Fixture f;
    f.runner.pause();
    f.passes.set_action([&f] {
        f.runner.park();
        return true;
    });
    ASSERT_TRUE(f.runner.start());
    // A wake counts only for a pass that has begun. Here the pause still holds the task ahead of
    // pass 1, so the wake must not be saved up for the park made in that pass.
    f.runner.wake();
    f.runner.resume();
    ASSERT_TRUE(f.passes.reached(1));
    EXPECT_FALSE(f.passes.reached(2, kQuiet));
    EXPECT_TRUE(f.runner.stop());
}

struct HeldCase {
    const char *name;
    std::function<void(TaskRunner &)> hold;
};

TEST(TaskRunnerTest, StopEndsAHeldTask) {
    const HeldCase cases[] = {
        {"paused", [](TaskRunner &r) { r.pause(); }},
        {"parked", [](TaskRunner &r) { r.park(); }},
        {"paused and parked",
         [](TaskRunner &r) {
             r.park();
             r.pause();
         }},
    };
    for (const HeldCase &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.passes.set_action([&f, &c] {
            // Runs on the task thread within pass 1, so the hold is in place before pass 2 could
            // begin.
            c.hold(f.runner);
            return true;
        });
        ASSERT_TRUE(f.runner.start());
        ASSERT_TRUE(f.passes.reached(1));
        EXPECT_FALSE(f.passes.reached(2, kQuiet));
        EXPECT_TRUE(f.runner.stop());
        EXPECT_EQ(f.finishes.load(), 1);
        // Still 1 after the stop: ending the hold must lead out of the loop, not let one more pass
        // through.
        EXPECT_EQ(f.passes.entered(), 1);
    }
}

TEST(TaskRunnerTest, StopEndsASleepInsideThePass) {
    Fixture f;
    // Stays -1 if the sleep never returned, 0 means it was cut short by the stop and 1 that it ran
    // its full time.
    std::atomic<int> sleep_result{-1};
    f.passes.set_action([&] {
        // Ten minutes, so the test ends soon only if stop() breaks the sleep.
        sleep_result = f.runner.sleep_for(milliseconds(600000)) ? 1 : 0;
        return true;
    });
    ASSERT_TRUE(f.runner.start());
    ASSERT_TRUE(f.passes.reached(1));
    EXPECT_TRUE(f.runner.stop());
    EXPECT_EQ(sleep_result.load(), 0);
    EXPECT_FALSE(f.runner.sleep_for(milliseconds(1))) << "after stop";
}

TEST(TaskRunnerTest, StopFromInsideOnlyRequestsTheEnd) {
    // A listener called on the task's thread may stop the stage: the thread
    // cannot join itself, and the stage must not free what the pass still uses.
    Fixture f;
    std::atomic<int> inner_result{-1};
    std::atomic<bool> flag_seen{false};
    f.passes.set_action([&] {
        inner_result = f.runner.stop() ? 1 : 0;
        flag_seen = f.runner.stop_requested();
        // Returns true on purpose, so that only the stop requested from inside can keep pass 2
        // from starting.
        return true;
    });
    ASSERT_TRUE(f.runner.start());
    ASSERT_TRUE(f.passes.reached(1));
    EXPECT_FALSE(f.passes.reached(2, kQuiet));
    EXPECT_EQ(inner_result.load(), 0);
    EXPECT_TRUE(flag_seen.load());
    EXPECT_TRUE(f.runner.is_started());
    EXPECT_TRUE(f.runner.stop()) << "the outside stop joins and releases";
    EXPECT_EQ(f.finishes.load(), 1);
    // Without this the next run would stop itself again in its first pass.
    f.passes.set_action(nullptr);
    EXPECT_TRUE(f.runner.start());
    EXPECT_TRUE(f.passes.reached(2));
    EXPECT_TRUE(f.runner.stop());
}

TEST(TaskRunnerTest, StopFromTheFinishHookDoesNotHang) {
    Passes passes;
    TaskRunner *self = nullptr;
    std::atomic<int> finish_result{-1};
    // A stop() called from the finish hook must return false at once and leave the release to the
    // outer stop(), which returns true.
    TaskRunner runner([&] { return passes.pass(); }, [&] { finish_result = self->stop() ? 1 : 0; });
    self = &runner;
    passes.set_action([] { return false; });
    ASSERT_TRUE(runner.start());
    ASSERT_TRUE(passes.reached(1));
    EXPECT_TRUE(runner.stop());
    EXPECT_EQ(finish_result.load(), 0);
}

TEST(TaskRunnerTest, DestroyingARunningRunnerJoinsItsTask) {
    // Held by pointer so that it can be freed while the test goes on: a task thread that outlived
    // its runner would then touch freed memory, which a memory checker can report.
    auto passes = std::make_unique<Passes>();
    std::atomic<int> finishes{0};
    {
        TaskRunner runner([&] { return passes->pass(); }, [&] { ++finishes; });
        ASSERT_TRUE(runner.start());
        ASSERT_TRUE(passes->reached(3));
    }
    EXPECT_EQ(finishes.load(), 1);
    int entered = passes->entered();
    // Nothing may touch the passes once the runner is gone.
    passes.reset();
    EXPECT_GE(entered, 3);
}

TEST(TaskRunnerTest, ControlsFromManyThreadsLeaveAStoppableRunner) {
    Fixture f;
    f.passes.set_action([&f] {
        f.runner.park();
        // A stop that cuts the sleep short gives false here, which ends the task from within as
        // well.
        return f.runner.sleep_for(milliseconds(1));
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&f, t] {
            for (int i = 0; i < 200; ++i) {
                // The offset t makes the threads issue different controls at the same step: at i =
                // 0 they call start, pause, resume and wake.
                switch ((i + t) % 5) {
                case 0: f.runner.start(); break;
                case 1: f.runner.pause(); break;
                case 2: f.runner.resume(); break;
                case 3: f.runner.wake(); break;
                default: f.runner.stop(); break;
                }
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    // The result is ignored, since one of the threads may have stopped the runner last.
    f.runner.stop();
    EXPECT_FALSE(f.runner.is_started());
    // How many runs there were depends on the interleaving, so only the pairing of begins and
    // finishes can be checked.
    EXPECT_EQ(f.begins.load(), f.finishes.load());
    ASSERT_TRUE(f.runner.start());
    f.runner.resume();
    f.runner.wake();
    int before = f.passes.entered();
    EXPECT_TRUE(f.passes.reached(before + 1));
    EXPECT_TRUE(f.runner.stop());
}

}  // namespace
}  // namespace ZMedia
