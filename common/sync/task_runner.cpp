/*
 * Runs a stage's pass in a loop on one thread, while other threads hold, wake or end it through
 * flags and one condition variable. start() and stop() keep control_mutex_ for their whole length,
 * the join included; run() itself takes just mutex_, so a joining stop() does not block the task's
 * way out. The hooks and the pass run with neither lock held by run(), which lets them call
 * park(), pause() or stop() themselves.
 */
#include "common/sync/task_runner.h"

#include <utility>

namespace ZMedia {

TaskRunner::TaskRunner(Pass pass, Finish finish, Begin begin)
    : pass_(std::move(pass)), finish_(std::move(finish)), begin_(std::move(begin)) {}

TaskRunner::~TaskRunner() {
    if (on_task_thread()) {
        // Destroyed by its own task: nobody is left to join it.
        request_stop();
        thread_.detach();
        return;
    }
    stop();
}

bool TaskRunner::start() {
    std::lock_guard<std::mutex> control(control_mutex_);
    if (started_.load())
        return false;
    stop_requested_ = false;
    started_ = true;
    thread_ = std::thread(&TaskRunner::run, this);
    return true;
}

bool TaskRunner::stop() {
    if (on_task_thread()) {
        // A stop() on another thread may hold the control lock while it joins us.
        request_stop();
        return false;
    }
    std::lock_guard<std::mutex> control(control_mutex_);
    request_stop();
    if (!started_.load())
        return false;
    if (thread_.joinable())
        thread_.join();
    // Cleared after the join, so the next start() assigns to a thread_ that is no longer joinable;
    // assigning to a joinable one would terminate the process.
    started_ = false;
    return true;
}

void TaskRunner::request_stop() {
    {
        // Changing the flags under mutex_ keeps the task from testing them, missing the
        // notification and then sleeping on.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_requested_ = true;
        paused_ = false;
        parked_ = false;
    }
    condition_.notify_all();
}

bool TaskRunner::on_task_thread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return task_id_ == std::this_thread::get_id();
}

bool TaskRunner::pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !std::exchange(paused_, true);
}

bool TaskRunner::resume() {
    bool was_paused;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        was_paused = std::exchange(paused_, false);
    }
    if (was_paused)
        condition_.notify_all();
    return was_paused;
}

bool TaskRunner::is_paused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

void TaskRunner::park() {
    std::lock_guard<std::mutex> lock(mutex_);
    // If wakes_ was 4 when the pass began and a wake() made it 5, the task does not park and the
    // next pass runs at once.
    if (wakes_ == wakes_at_pass_start_ && !stop_requested_.load())
        parked_ = true;
}

void TaskRunner::wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++wakes_;
        parked_ = false;
    }
    condition_.notify_all();
}

bool TaskRunner::sleep_for(std::chrono::milliseconds duration) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate keeps a notification from wake() or resume() from cutting the sleep short.
    return !condition_.wait_for(lock, duration, [this] { return stop_requested_.load(); });
}

void TaskRunner::run() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_id_ = std::this_thread::get_id();
    }
    bool running = !begin_ || begin_();
    while (running) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            condition_.wait(lock, [this] { return stop_requested_.load() || (!paused_ && !parked_); });
            if (stop_requested_.load())
                break;
            wakes_at_pass_start_ = wakes_;
        }
        running = pass_();
    }
    // Also runs when begin_ returned false. task_id_ is still set here, so a stop() from the hook
    // does not try to join.
    if (finish_)
        finish_();
    std::lock_guard<std::mutex> lock(mutex_);
    task_id_ = std::thread::id();
}

}  // namespace ZMedia
