#include "component/player/player_command/player_command_kind.h"

#include <initializer_list>

namespace ZMedia {

namespace {

using StateMask = unsigned;

constexpr StateMask EVERY_STATE = (1u << PLAYER_STATE_COUNT) - 1;

constexpr StateMask in(std::initializer_list<int> states) {
    StateMask mask = 0;
    for (int state : states)
        mask |= 1u << state;
    return mask;
}

constexpr StateMask all_but(std::initializer_list<int> states) { return EVERY_STATE & ~in(states); }

struct CommandRule {
    PlayerCommandKind kind;
    const char *name;
    StateMask allowed;
};

using K = PlayerCommandKind;

// States by number, 0 NONE to 13 RELEASE.
constexpr CommandRule RULES[] = {
    {K::INIT_CHANGE_STATE, "InitChangeStateCommand", in({0})},
    {K::PREPARE_CHANGE_STATE, "PrepareChangeStateCommand", all_but({11, 13})},
    {K::MEDIA_ITEM_PREPARE_CHANGE_STATE, "PlayerMediaItemPrepareChangeStateCommand", all_but({11, 13})},
    {K::CHECK_MEDIA_ITEM, "PlayerCheckMediaItemCommand", all_but({11, 13})},
    {K::PLAYING_CHANGE_STATE, "PlayingChangeStateCommand", in({2, 3, 5, 6, 8, 12})},
    {K::STOP_CHANGE_STATE, "StopChangeStateCommand", in({2, 3, 4, 5, 6, 7, 8, 9, 10, 12})},
    {K::FIRST_FRAME_PAUSE_CHANGE_STATE, "FirstFramePauseChangeStateCommand", in({2, 8, 12})},
    {K::PAUSE_CHANGE_STATE, "PauseChangeStateCommand", in({4})},
    {K::PAUSE_RENDER_CHANGE_STATE, "PauseRenderChangeStateCommand", in({4})},
    {K::COMPLETE_CHANGE_STATE, "CompleteChangeStateCommand", in({2, 4, 8})},
    {K::SEEK_CHANGE_STATE, "SeekChangeStateCommand", in({3, 4, 5, 6, 7, 8})},
    {K::END_CHANGE_STATE, "EndChangeStateCommand", in({9})},
    {K::ERROR_CHANGE_STATE, "ErrorChangeStateCommand", all_but({0, 11})},
    {K::RELEASE_CHANGE_STATE, "PlayerReleaseChangeStateCommand", all_but({0, 11})},
    {K::SWITCH_QUALITY_START, "PlayerSwitchQualityStartCommand", in({0, 3, 4, 5, 6, 9, 12})},
    {K::SWITCH_QUALITY_IMMEDIATELY, "PlayerSwitchQualityImmediatelyCommand", in({0, 3, 4, 5, 6, 9, 12})},
    {K::SWITCH_QUALITY_END, "PlayerSwitchQualityEndCommand", in({0, 3, 4, 5, 6, 8, 9, 10, 12})},
    {K::CHANGE_SPEED, "ChangeSpeedCommand", EVERY_STATE},
    {K::INPUT_STREAM_CHANGE_SERIAL, "PlayerInputStreamChangeSerialCommand", EVERY_STATE},
    {K::CHANGE_CANVAS_RENDER_ENVIROMENT, "HarmonyChangeScreenRenderEnviromentCommand", EVERY_STATE},
    {K::CHANGE_VIDEO_TRANSFORM_PARAMS, "ChangeVideoTransformParamsCommand", all_but({9, 10})},
    {K::SYNCH_RENDER_SIZE, "SynchRenderSizeCommand", all_but({0, 11, 13})},
    {K::CHANGE_RENDER_RATIO, "ChangeRenderRatioCommand", all_but({0, 11, 13})},
    {K::ENTER_FOREGROUND, "HarmonyEnterForegroundCommand", all_but({0, 11, 13})},
    {K::ENTER_BACKGROUND, "HarmonyEnterBackgroundCommand", all_but({0, 11, 13})},
    {K::CHANGE_START_ACTION, "ChangeStartActionCommand", all_but({0, 11})},
    {K::CHANGE_SUBTITLE, "ChangeSubtitleCommand", all_but({0, 9, 11})},
    {K::CHANGE_SUBTITLE_ENABLE, "ChangeSubtitleEnableCommand", all_but({0, 9, 11})},
    {K::CHANGE_DECODER_TYPE, "ChangeDecoderTypeCommand", all_but({0, 9, 11})},
    {K::CHANGE_SEEK_MODE, "ChangeSeekModeCommand", all_but({0, 9, 11})},
    {K::CHANGE_VOLUME, "ChangeVolumeCommand", all_but({0, 9, 11})},
    {K::CHANGE_MUTE, "ChangeMuteCommand", all_but({0, 9, 11})},
    {K::CHANGE_AUDIO_DATA_CALLBACK_ENABLE, "ChangeAudioDataCallbackEnableCommand", all_but({0, 9, 11})},
};

constexpr bool rules_follow_kinds() {
    if (sizeof(RULES) / sizeof(RULES[0]) != PLAYER_COMMAND_KIND_COUNT)
        return false;
    for (int i = 0; i < PLAYER_COMMAND_KIND_COUNT; ++i) {
        if (static_cast<int>(RULES[i].kind) != i)
            return false;
    }
    return true;
}
static_assert(rules_follow_kinds(), "one rule per kind, in kind order");

}  // namespace

const char *get_player_command_name(PlayerCommandKind kind) {
    return RULES[static_cast<int>(kind)].name;
}

bool is_player_command_allowed(PlayerCommandKind kind, PlayerStateEnum state) {
    int value = static_cast<int>(state);
    if (value < 0 || value >= PLAYER_STATE_COUNT)
        return false;
    return (RULES[static_cast<int>(kind)].allowed >> value) & 1u;
}

}  // namespace ZMedia
