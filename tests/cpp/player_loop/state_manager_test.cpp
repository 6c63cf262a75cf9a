/*
 * Drives a StateManager through changes of a small enum and compares the written journal with the
 * expected order of events. Each change goes through update_play_state, which reaches the old
 * state's exit, the listeners and the new state's enter. The states and the fixture's listener
 * write into one shared Journal, so a single list shows the order between them.
 */
#include <gtest/gtest.h>

#include "loop_fixture.h"

namespace ZMedia::test {
namespace {

// MISSING gets no state object in the fixture, so a change to it takes the failing path. The
// numbers are what the journal shows: RED appears as changed:101.
enum class Light { OFF = 100, RED = 101, GREEN = 102, MISSING = 103 };

// Records changes and enter values; optionally leaves the manager when told.
class LightJournal : public StateChangedListener<Light> {
public:
    explicit LightJournal(Journal &journal) : journal_(journal) {}
    void on_state_changed(Light state) override {
        journal_.add("changed:" + std::to_string(static_cast<int>(state)));
        if (leave_from)
            leave_from->remove_state_changed_listener(this);
    }
    // Null means the listener stays registered. When set, it removes itself from inside the
    // callback, after writing its entry, so the change that triggers the removal is still
    // journaled.
    StateManager<Light> *leave_from = nullptr;

private:
    Journal &journal_;
};

class LightState : public BaseState {
public:
    LightState(Journal &journal, Light light) : journal_(journal), light_(std::to_string(static_cast<int>(light))) {}
    void on_state_enter(int argc, const NotifyArgs &args) override {
        // The values are read only when argc is 3, in the fixed order int64, int, string. A bool
        // is read back as an int, so 5000, true and "model" give enter:102:3:5000:1:model.
        std::string event = "enter:" + light_ + ":" + std::to_string(argc);
        if (argc == 3)
            event += ":" + std::to_string(args.get_int64(0)) + ":" + std::to_string(args.get_int(1)) + ":" +
                     args.get_string(2);
        journal_.add(event);
    }
    void on_state_exit() override { journal_.add("exit:" + light_); }

private:
    Journal &journal_;
    const std::string light_;
};

class StateManagerTest : public ::testing::Test {
protected:
    // The body runs once all members are built, so listener_ can be registered here although it is
    // declared after manager_.
    StateManagerTest() : manager_(&log_, Light::OFF) {
        manager_.add_state(Light::RED, std::make_unique<LightState>(journal_, Light::RED));
        manager_.add_state(Light::GREEN, std::make_unique<LightState>(journal_, Light::GREEN));
        manager_.add_state_changed_listener(&listener_);
    }

    // log_ and journal_ must stay above manager_: they are then built before it and destroyed
    // after it, and the states handed to it hold references to journal_.
    CaptureLog log_;
    Journal journal_;
    StateManager<Light> manager_;
    LightJournal listener_{journal_};
};

// The first change exits nothing; listeners hear of a state before it is
// entered; the values reach the enter action with their types.
TEST_F(StateManagerTest, ChangesExitThenTellThenEnter) {
    manager_.update_play_state(Light::RED, 0);
    manager_.update_play_state(Light::GREEN, 3, int64_t{5000}, true, "model");
    EXPECT_EQ(journal_.events(), (std::vector<std::string>{"changed:101", "enter:101:0", "exit:101",
                                                           "changed:102", "enter:102:3:5000:1:model"}));
    EXPECT_EQ(manager_.get_current_state(), Light::GREEN);
    EXPECT_EQ(manager_.get_previous_state(), Light::RED);
}

TEST_F(StateManagerTest, EnteringTheCurrentStateReentersIt) {
    manager_.update_play_state(Light::RED, 0);
    manager_.update_play_state(Light::RED, 0);
    // Only the second change can write exit:101, because the first one has no state to leave. The
    // slice therefore holds just the re-entry.
    EXPECT_EQ(journal_.events_from("exit:101"),
              (std::vector<std::string>{"exit:101", "changed:101", "enter:101:0"}));
    EXPECT_EQ(manager_.get_previous_state(), Light::RED);
}

TEST_F(StateManagerTest, StateWithoutObjectChangesNothing) {
    manager_.update_play_state(Light::RED, 0);
    manager_.update_play_state(Light::MISSING, 0);
    // No exit:101 appears, so a refused change must not have left the old state either.
    EXPECT_EQ(journal_.events(), (std::vector<std::string>{"changed:101", "enter:101:0"}));
    EXPECT_EQ(manager_.get_current_state(), Light::RED);
    bool logged = false;
    for (const auto &line : log_.lines())
        logged |= line.first == BaseLog::LOG_LEVEL_ERROR && line.second.find("state 103 not exist!") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A listener may leave while being told; it hears nothing after that.
TEST_F(StateManagerTest, ListenerLeavingDuringAChangeHearsNoMore) {
    Journal other_journal;
    LightJournal other(other_journal);
    // The second listener shows that a removal in the middle of a change costs nobody else a call:
    // it hears 101 in that same change and 102 in the next.
    manager_.add_state_changed_listener(&other);
    listener_.leave_from = &manager_;
    manager_.update_play_state(Light::RED, 0);
    manager_.update_play_state(Light::GREEN, 0);
    EXPECT_EQ(journal_.count("changed:101"), 1);
    EXPECT_EQ(journal_.count("changed:102"), 0);
    EXPECT_EQ(other_journal.events(), (std::vector<std::string>{"changed:101", "changed:102"}));
}

}  // namespace
}  // namespace ZMedia::test
