/*
 * Builds media models for switch tests and watches a player through what it posts and reports.
 * Commands are noted under a mutex on their way to the base player, while positions and operations
 * are read back from the events the base class has recorded.
 */
#include "switch_player.h"

#include <chrono>
#include <list>
#include <thread>

namespace ZMedia::test {

std::unique_ptr<MediaModel> rendition_model(const std::vector<std::pair<std::string, int>> &renditions, BaseLog *log,
                                            bool live, URLType url_type) {
    auto *elements = new std::list<StreamElement *>;
    // The list is still empty when the first element's arguments are evaluated, so that flag is
    // true for the first rendition and false for the rest.
    for (const auto &[url, quality] : renditions)
        elements->push_back(new StreamElement(url_type, quality, url, "main", elements->empty(), "", "",
                                              VIDEO_RENDER_TYPE_PLAIN, StreamElement::URL_METHOD_DEFAULT, log));
    return std::make_unique<MediaModel>(elements, nullptr, live, log);
}

void SwitchPlayer::record(const char *priority, const IPlayerCommand &command) {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted_.push_back(std::string(priority) + " " + command.name);
}

void SwitchPlayer::post_low_priority(std::unique_ptr<IPlayerCommand> command) {
    // The name must be taken before the move, which gives the command away.
    record("low", *command);
    RecordingPlayer::post_low_priority(std::move(command));
}

void SwitchPlayer::post_high_priority(std::unique_ptr<IPlayerCommand> command) {
    record("high", *command);
    RecordingPlayer::post_high_priority(std::move(command));
}

std::vector<std::string> SwitchPlayer::posted() const {
    // The copy is made under the lock, so a test can walk it while other threads go on posting.
    std::lock_guard<std::mutex> lock(posted_mutex_);
    return posted_;
}

void SwitchPlayer::forget_posted() {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted_.clear();
}

int64_t SwitchPlayer::last_position() const {
    std::vector<PlayerEvent> progress = events_of(NOTIFY_RENDER_PROGRESS);
    return progress.empty() ? 0 : progress.back().numbers.at(0);
}

bool SwitchPlayer::wait_position(int64_t ms, int timeout_ms) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (last_position() < ms) {
        // The position is tested before the clock, so one that has already arrived counts even
        // past the deadline. Polling every 20 ms can overrun the bound slightly.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<PlayerEvent> SwitchPlayer::operations(const std::string &name) const {
    std::vector<PlayerEvent> found;
    for (const PlayerEvent &event : events())
        if (event.operation == name)
            found.push_back(event);
    return found;
}

}  // namespace ZMedia::test
