/*
 * Implements the helpers with which the loop tests drive a player and observe it. Tests post
 * commands, the loop thread runs them, and stub states, probes and the player's callbacks write
 * what happened into one shared journal. Blocking commands and gates hold the loop at a known
 * point so that a test can fill the queues meanwhile. A test normally calls drain_low before it
 * reads the journal, since the loop works concurrently.
 */
#include "loop_fixture.h"

#include <algorithm>

namespace ZMedia::test {

void Journal::add(const std::string &event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
}

// Returns a copy, so callers can iterate without the lock while the loop keeps adding.
std::vector<std::string> Journal::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<std::string> Journal::events_from(const std::string &from) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a match this is end(), and the result is an empty vector.
    auto first = std::find(events_.begin(), events_.end(), from);
    return std::vector<std::string>(first, events_.end());
}

// Compares whole strings: "run:low" does not count "run:low1".
int Journal::count(const std::string &event) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

std::string state_number(PlayerStateEnum state) { return std::to_string(static_cast<int>(state)); }

void RecordingState::on_state_enter(int, const NotifyArgs &) { journal_.add("enter:" + state_number(state_)); }

void RecordingState::on_state_exit() { journal_.add("exit:" + state_number(state_)); }

// The log is created as a raw pointer because it is needed twice: the base class takes ownership
// and capture_log_ keeps the address. That view is valid only as long as the player.
TestPlayer::TestPlayer(Journal &journal) : TestPlayer(journal, new CaptureLog()) {}

// The player owns the log; the test keeps a view of it.
TestPlayer::TestPlayer(Journal &journal, CaptureLog *log)
    : EventFunnelPlayer(std::unique_ptr<BaseLog>(log)), journal_(journal), capture_log_(log) {}

// The loop must end here, while this class's overrides and members still exist; in a base
// destructor, virtual calls would no longer reach them.
TestPlayer::~TestPlayer() { uninit(); }

// The base handler runs first, so its work is done by the time "changed:N" appears in the journal.
void TestPlayer::on_state_changed(PlayerStateEnum state) {
    ZPlayerImpl::on_state_changed(state);
    journal_.add("changed:" + state_number(state));
}

void TestPlayer::on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                           int stream_index, AVMediaType media_type, NotifyType code, int argc,
                           const NotifyArgs &args) {
    // Other notifications leave just their code; nothing is forwarded to the base class.
    if (code != NOTIFY_COMMAND_NOT_ALLOWED) {
        journal_.add("notify:" + std::to_string(code));
        return;
    }
    // A refusal belongs to no stream or module, so each key field must hold its "none" value.
    bool global_key = user_type.empty() && url_type == ZURLTYPE_INVALID && quality == -1 &&
                      stream_id == -1 && stream_index == -1 && media_type == AVMEDIA_TYPE_UNKNOWN;
    // The two arguments are the command name and the state number. A malformed refusal gets
    // another prefix, so exact counts of "refused:..." miss it.
    journal_.add(std::string(global_key && argc == 2 ? "refused:" : "refused-badly:") +
                 args.get_string(0) + ":" + std::to_string(args.get_int(1)));
}

// Every factory below returns this recorder, differing only in the number it journals. NONE has no
// factory, which is why leaving it records no exit.
std::unique_ptr<BaseState> TestPlayer::stub(PlayerStateEnum state) {
    return std::make_unique<RecordingState>(journal_, state);
}

std::unique_ptr<BaseState> TestPlayer::create_init_state() { return stub(PlayerStateEnum::INIT); }
std::unique_ptr<BaseState> TestPlayer::create_prepare_state() { return stub(PlayerStateEnum::PREPARE); }
std::unique_ptr<BaseState> TestPlayer::create_first_frame_pause_state() {
    return stub(PlayerStateEnum::FIRST_FRAME_PAUSE);
}
std::unique_ptr<BaseState> TestPlayer::create_playing_state() { return stub(PlayerStateEnum::PLAYING); }
std::unique_ptr<BaseState> TestPlayer::create_stop_state() { return stub(PlayerStateEnum::STOPPED); }
std::unique_ptr<BaseState> TestPlayer::create_end_state() { return stub(PlayerStateEnum::END); }
std::unique_ptr<BaseState> TestPlayer::create_pause_render_state() {
    return stub(PlayerStateEnum::PAUSED_RENDER);
}
std::unique_ptr<BaseState> TestPlayer::create_pause_state() { return stub(PlayerStateEnum::PAUSED); }
std::unique_ptr<BaseState> TestPlayer::create_seeking_state() { return stub(PlayerStateEnum::SEEKING); }
std::unique_ptr<BaseState> TestPlayer::create_complete_state() { return stub(PlayerStateEnum::COMPLETED); }
std::unique_ptr<BaseState> TestPlayer::create_error_state() { return stub(PlayerStateEnum::MISTAKE); }
std::unique_ptr<BaseState> TestPlayer::create_release_state() { return stub(PlayerStateEnum::RELEASE); }
std::unique_ptr<BaseState> TestPlayer::create_media_item_prepare_state() {
    return stub(PlayerStateEnum::MEDIA_ITEM_PREPARE);
}

// The base is constructed first, so its name is ready to stand in for an empty tag.
ProbeCommand::ProbeCommand(Journal &journal, PlayerCommandKind kind, int serial, std::string tag)
    : PlayerCommand(kind, serial), journal_(journal), tag_(tag.empty() ? name : std::move(tag)),
      buffer_(std::make_unique<std::vector<char>>(4096)) {}

// Recorded from the destructor, so commands that were dropped or refused leave a trace too.
ProbeCommand::~ProbeCommand() { journal_.add("freed:" + tag_); }

void ProbeCommand::execute() { journal_.add("run:" + tag_); }

// CHANGE_SPEED is allowed in every state, so the call is never refused; with the default serial 0
// it is never stale either.
CallCommand::CallCommand(std::function<void()> call, int serial)
    : PlayerCommand(PlayerCommandKind::CHANGE_SPEED, serial), call_(std::move(call)) {}

std::unique_ptr<IPlayerCommand> move_to(TestPlayer &player, PlayerStateEnum state) {
    StateManager<PlayerStateEnum> *manager = player.manager();
    // The change happens on the loop thread when the command runs. The manager belongs to the
    // player, so the command must not outlive it.
    return std::make_unique<CallCommand>([manager, state] { manager->update_play_state(state, 0); });
}

bool BlockingProbe::wait_running() {
    std::unique_lock<std::mutex> lock(mutex_);
    // running_ is never reset, so a command that started before this call still counts.
    return cond_.wait_for(lock, WAIT_LIMIT, [this] { return running_; });
}

bool BlockingProbe::wait_interrupted(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once if an interrupt has already arrived; otherwise false once the limit passes.
    return cond_.wait_for(lock, limit, [this] { return interrupts_ > 0; });
}

int BlockingProbe::interrupts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return interrupts_;
}

void BlockingProbe::let_go() {
    std::lock_guard<std::mutex> lock(mutex_);
    let_go_ = true;
    cond_.notify_all();
}

BlockingCommand::BlockingCommand(int serial, std::shared_ptr<BlockingProbe> probe)
    : PlayerCommand(PlayerCommandKind::CHANGE_SPEED, serial), probe_(std::move(probe)) {}

void BlockingCommand::execute() {
    std::unique_lock<std::mutex> lock(probe_->mutex_);
    probe_->running_ = true;
    probe_->cond_.notify_all();
    // Waiting releases the mutex, which lets interrupt() and let_go() in from other threads. If
    // either came earlier, execute() returns immediately.
    probe_->cond_.wait(lock, [this] { return probe_->interrupts_ > 0 || probe_->let_go_; });
}

bool BlockingCommand::interrupt() {
    std::lock_guard<std::mutex> lock(probe_->mutex_);
    // Counted rather than flagged, so a test can tell one interrupt from several.
    ++probe_->interrupts_;
    probe_->cond_.notify_all();
    return true;
}

// Relies on opened_ being declared before opened_future_, as members are initialised in that
// order.
Gate::Gate() : opened_future_(opened_.get_future().share()) {}

// The command captures the gate itself, so the gate must outlive it. A gate serves one command:
// setting entered_ a second time would throw.
std::unique_ptr<IPlayerCommand> Gate::command(int serial) {
    return std::make_unique<CallCommand>(
        [this] {
            entered_.set_value();
            opened_future_.wait();
        },
        serial);
}

bool Gate::wait_entered() {
    // get_future() may be called once per promise, so wait for a gate only once.
    return entered_.get_future().wait_for(WAIT_LIMIT) == std::future_status::ready;
}

void Gate::open() { opened_.set_value(); }

bool drain_low(TestPlayer &player) {
    // Shared with the command because std::function needs a copyable callable, and because the
    // command may still run after this function has timed out.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> reached = done->get_future();
    player.post_low_priority(std::make_unique<CallCommand>([done] { done->set_value(); }));
    return reached.wait_for(WAIT_LIMIT) == std::future_status::ready;
}

}  // namespace ZMedia::test
