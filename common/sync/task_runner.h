#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ZMedia {

// The thread of one pipeline stage and the rules around it: start, stop,
// pause, resume and park. The stage supplies one pass of its loop; the runner
// calls it again and again on its own thread, waiting before each pass while
// paused or parked, until the pass returns false or the stage is stopped.
// Optional hooks run on the task's thread: `begin` once before the first
// wait (false skips the loop), `finish` once after the last pass.
//
//   TaskRunner runner_{[this] { return pass(); }, [this] { on_task_end(); }};
//   start():  runner_.start();                      // false while running
//   stop():   if (runner_.stop()) release_what_the_task_used();
//   in pass:  runner_.park() at the end of the input; a seek calls wake().
//   waits:    loops inside a pass check stop_requested() or sleep_for().
//
// Rules:
// - stop() wakes a paused or parked task and joins it; true only when it
//   joined a started task, so the stage releases its resources exactly once.
//   Asked from the task's own thread it only requests the end (a thread
//   cannot join itself): it returns false and the next stop() joins.
// - A task that ended by itself stays started until stop() joins it.
// - pause() before start() holds the first pass; stop() clears pause and park.
// - park() from a pass stops the task after that pass until wake() or stop(),
//   unless a wake() came since the pass began: what the pass saw may be old.
class TaskRunner {
public:
    // One pass of the loop; false ends the task.
    using Pass = std::function<bool()>;
    using Finish = std::function<void()>;
    using Begin = std::function<bool()>;

    explicit TaskRunner(Pass pass, Finish finish = nullptr, Begin begin = nullptr);
    ~TaskRunner();
    TaskRunner(const TaskRunner &) = delete;
    TaskRunner &operator=(const TaskRunner &) = delete;

    // False while started (even when its task ended by itself).
    bool start();
    bool stop();
    // True when it changed the state.
    bool pause();
    bool resume();

    bool is_started() const { return started_.load(); }
    bool is_paused() const;
    // From stop() until the next start(); what waits inside a pass checks it.
    bool stop_requested() const { return stop_requested_.load(); }
    // The same flag, for callbacks that can only read a flag.
    const std::atomic<bool> *stop_flag() const { return &stop_requested_; }

    void park();
    void wake();
    // Sleeps up to `duration` or until stopped; false once stopped.
    bool sleep_for(std::chrono::milliseconds duration);

private:
    void run();
    bool on_task_thread() const;
    void request_stop();

    const Pass pass_;
    const Finish finish_;
    const Begin begin_;
    std::thread thread_;
    std::atomic<bool> started_{false};
    std::atomic<bool> stop_requested_{false};
    // Serialises start and stop against each other.
    std::mutex control_mutex_;

    mutable std::mutex mutex_;
    std::condition_variable condition_;
    // Guarded by mutex_.
    bool paused_ = false;
    bool parked_ = false;
    std::thread::id task_id_;
    unsigned wakes_ = 0;
    unsigned wakes_at_pass_start_ = 0;
};

}  // namespace ZMedia
