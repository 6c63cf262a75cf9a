#pragma once

#include <atomic>
#include <string>

#include "common/log/logable.h"
#include "common/model/url_type.h"
#include "common/notify/i_notify_listener.h"
#include "component/player/player_command/player_command.h"
#include "component/player/player_generations.h"
#include "component/player/z_player_modules.h"
#include "component/player/z_player_settings.h"
#include "module/stream/input_stream_listeners.h"

namespace ZMedia {

// Base of the two commands that open a new quality on the loop: stop,
// release or a new play interrupt them, which cuts that open short.
class SwitchQualityOpenCommand : public PlayerCommand, public InputStreamOpenInterruptCallback {
public:
    bool interrupt() override {
        interrupted_ = true;
        return true;
    }
    bool on_interrupt_check() override { return interrupted_.load(); }

protected:
    SwitchQualityOpenCommand(PlayerCommandKind kind, ZPlayerModules *modules, const ZPlayerSettings *settings,
                             INotifyListener *listener, const std::string &user_type, URLType url_type, int quality,
                             int serial)
        : PlayerCommand(kind, serial), modules_(modules), settings_(settings), listener_(listener),
          user_type_(user_type), url_type_(url_type), quality_(quality) {}

    // Without an input there is nothing to switch: the request only fails.
    bool has_input();

    ZPlayerModules *const modules_;
    const ZPlayerSettings *const settings_;
    INotifyListener *const listener_;
    const std::string user_type_;
    const URLType url_type_;
    const int quality_;

private:
    std::atomic<bool> interrupted_{false};
};

// Opens the new quality beside the playing one; it takes over at the switch
// position (40011).
class PlayerSwitchQualityStartCommand : public SwitchQualityOpenCommand, public Logable {
public:
    PlayerSwitchQualityStartCommand(ZPlayerModules *modules, const ZPlayerSettings *settings,
                                    INotifyListener *listener, const std::string &user_type, URLType url_type,
                                    int quality, long current_position, long duration, int pending_switches,
                                    BaseLog *log, int serial);
    void execute() override;
    // Some seconds on, more for every switch still pending, at most the duration.
    static long switch_position(long current_position, long duration, int pending_switches);

private:
    const long current_position_;
    const long duration_;
    const int pending_switches_;
};

// Replaces the playing quality at once.
class PlayerSwitchQualityImmediatelyCommand : public SwitchQualityOpenCommand {
public:
    PlayerSwitchQualityImmediatelyCommand(ZPlayerModules *modules, const ZPlayerSettings *settings,
                                          INotifyListener *listener, const std::string &user_type, URLType url_type,
                                          int quality, int serial, long current_position);
    void execute() override;

private:
    const long current_position_;
};

// The new quality has been spliced in: every stage switches at the real position.
class PlayerSwitchQualityEndCommand : public PlayerCommand, public Logable {
public:
    PlayerSwitchQualityEndCommand(ZPlayerModules *modules, const std::string &user_type, URLType url_type,
                                  long old_end_position, long new_first_position, long current_position,
                                  int quality_serial, BaseLog *log, int serial, StaleGuard guard = StaleGuard());
    void execute() override;
    // Where the stages switch, on the packets' timeline: the new quality's
    // first position when playback has not reached it, else a second on, at
    // most the old quality's end.
    static long real_switch_position(long current_position, long old_end_position, long new_first_position);

private:
    ZPlayerModules *const modules_;
    const std::string user_type_;
    const URLType url_type_;
    const long old_end_position_;
    const long new_first_position_;
    const long current_position_;
    const int quality_serial_;
    const StaleGuard guard_;
};

// A live input reconnected under a new serial: every stage drops what came before.
class PlayerInputStreamChangeSerialCommand : public PlayerCommand {
public:
    PlayerInputStreamChangeSerialCommand(ZPlayerModules *modules, int new_serial, StaleGuard guard = StaleGuard());
    void execute() override;

private:
    ZPlayerModules *const modules_;
    const int new_serial_;
    const StaleGuard guard_;
};

// Tells every stage of the URL type's media of a switch (position -1: at once).
void switch_stages_quality(ZPlayerModules *modules, const std::string &user_type, URLType url_type, long position,
                           int quality_serial);
// Moves every stage of the URL type's media to a new serial without moving its position
// (-1) or to position 0 of the new serial.
void seek_stages(ZPlayerModules *modules, URLType url_type, int serial, long position);

}  // namespace ZMedia
