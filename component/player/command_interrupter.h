#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "component/player/player_command/concurrent_deque.h"
#include "component/player/player_command/interrupt_param.h"

namespace ZMedia {

// Interrupts the command in execution from a thread of its own when asked,
// so that a blocking command ends early when its owner moves on. Which
// requests reach a command is the owner's rule.
template <typename C>
class CommandInterrupter {
public:
    // True when a request carrying `serial` cuts `running` short.
    using Rule = bool (*)(const C &running, int serial);

    explicit CommandInterrupter(Rule rule) : rule_(rule) {}
    CommandInterrupter(const CommandInterrupter &) = delete;
    CommandInterrupter &operator=(const CommandInterrupter &) = delete;
    ~CommandInterrupter() { stop(); }

    void start() {
        if (task_.joinable())
            return;
        stop_flag_ = false;
        task_ = std::thread(&CommandInterrupter::interrupt_event_loop, this);
    }

    // Waits for the thread; does nothing when it is not running.
    void stop() {
        stop_flag_ = true;
        if (task_.joinable())
            task_.join();
    }

    // Any thread.
    void post_interrupt_current_command(int serial) {
        queue_.push(std::make_unique<InterruptParam>(InterruptParam{serial}));
    }

    // The loop brackets every command it takes with these two.
    void on_command_before_execute(C *command) {
        std::lock_guard<std::mutex> lock(mutex_);
        current_ = command;
    }
    void on_command_after_execute(C *) {
        std::lock_guard<std::mutex> lock(mutex_);
        current_ = nullptr;
    }

private:
    // How often the thread looks at its stop flag.
    static constexpr int POLL_MS = 10;

    void interrupt_event_loop() {
        while (!stop_flag_) {
            std::unique_ptr<InterruptParam> param = queue_.pop(POLL_MS);
            if (!param)
                continue;
            // Under the mutex: the loop cannot free the command meanwhile.
            std::lock_guard<std::mutex> lock(mutex_);
            if (current_ && rule_(*current_, param->serial))
                current_->interrupt();
        }
    }

    const Rule rule_;
    ConcurrentDeque<InterruptParam> queue_;
    // Guarded by mutex_.
    std::mutex mutex_;
    C *current_ = nullptr;
    std::atomic<bool> stop_flag_{true};
    std::thread task_;
};

}  // namespace ZMedia
