/*
 * Runs a thread that takes serials from a queue and interrupts the command being executed if it
 * belongs to an older one. The executing side sets and clears that command around each run, under
 * the mutex the thread holds while interrupting.
 */
#include "component/player/player_command_interrupter.h"

namespace ZMedia {

namespace {
// How often the thread looks at its stop flag.
constexpr int POLL_MS = 10;
}  // namespace

PlayerCommandInterrupter::~PlayerCommandInterrupter() { stop(); }

void PlayerCommandInterrupter::start() {
    if (task_.joinable())
        return;
    // Cleared before the thread starts; left set by an earlier stop(), it would end the new loop
    // at once.
    stop_flag_ = false;
    task_ = std::thread(&PlayerCommandInterrupter::interrupt_event_loop, this);
}

void PlayerCommandInterrupter::stop() {
    stop_flag_ = true;
    if (task_.joinable())
        task_.join();
}

void PlayerCommandInterrupter::post_interrupt_current_command(int serial) {
    queue_.push(std::make_unique<InterruptParam>(InterruptParam{serial}));
}

void PlayerCommandInterrupter::on_command_before_execute(IPlayerCommand *command) {
    std::lock_guard<std::mutex> lock(mutex_);
    current_ = command;
}

void PlayerCommandInterrupter::on_command_after_execute(IPlayerCommand *) {
    std::lock_guard<std::mutex> lock(mutex_);
    current_ = nullptr;
}

void PlayerCommandInterrupter::interrupt_event_loop() {
    while (!stop_flag_) {
        std::unique_ptr<InterruptParam> param = queue_.pop(POLL_MS);
        if (!param)
            continue;
        // Under the mutex: the loop cannot free the command meanwhile.
        std::lock_guard<std::mutex> lock(mutex_);
        // A running serial 3 is interrupted by 4, but not by 3.
        if (current_ && current_->serial != 0 && current_->serial < param->serial)
            current_->interrupt();
    }
}

}  // namespace ZMedia
