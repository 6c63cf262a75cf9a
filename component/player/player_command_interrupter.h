#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "component/player/player_command/concurrent_deque.h"
#include "component/player/player_command/i_player_command.h"
#include "component/player/player_command/interrupt_param.h"

namespace ZMedia {

// Interrupts the command in execution when a newer serial is posted, so that
// a blocking command ends early when the application moves on.
class PlayerCommandInterrupter {
public:
    PlayerCommandInterrupter() = default;
    PlayerCommandInterrupter(const PlayerCommandInterrupter &) = delete;
    PlayerCommandInterrupter &operator=(const PlayerCommandInterrupter &) = delete;
    ~PlayerCommandInterrupter();

    void start();
    // Waits for the thread; does nothing when it is not running.
    void stop();

    // Any thread.
    void post_interrupt_current_command(int serial);

    // The loop brackets every command it takes with these two.
    void on_command_before_execute(IPlayerCommand *command);
    void on_command_after_execute(IPlayerCommand *command);

private:
    void interrupt_event_loop();

    ConcurrentDeque<InterruptParam> queue_;
    std::mutex mutex_;
    IPlayerCommand *current_ = nullptr;
    std::atomic<bool> stop_flag_{true};
    std::thread task_;
};

}  // namespace ZMedia
