/*
 * Declares the Node-API callbacks through which JS drives players and media items, and the name
 * and callback pair used to list them. Both families work on handles: an init function returns a
 * bigint, and the other calls of its family, except the two media-item log calls, expect it back
 * as argument 0. A call whose arguments or handle are refused answers false, while a refused init
 * answers undefined.
 */
#pragma once

#include <vector>

#include <node_api.h>

namespace ZMedia {

// Pairs a name with its callback. The name is a bare pointer, so its text must live at least as
// long as the entry, as a string literal does.
struct NativeFunction {
    const char *name;
    napi_callback method;
};

// The module's functions in registration order.
const std::vector<NativeFunction> &native_functions();

// Comes first for a player, since its result is the handle that the other player calls look up.
napi_value native_player_init(napi_env env, napi_callback_info info);
// Retires the handle as well as shutting the player down; stop and release leave the registry
// alone.
napi_value native_player_uninit(napi_env env, napi_callback_info info);
napi_value native_player_play(napi_env env, napi_callback_info info);
napi_value native_player_seek(napi_env env, napi_callback_info info);
napi_value native_player_pause_render(napi_env env, napi_callback_info info);
napi_value native_player_resume_render(napi_env env, napi_callback_info info);
napi_value native_player_stop(napi_env env, napi_callback_info info);
napi_value native_player_set_seek_mode(napi_env env, napi_callback_info info);
napi_value native_player_release(napi_env env, napi_callback_info info);
napi_value native_player_surface_id(napi_env env, napi_callback_info info);
napi_value native_player_surface_size(napi_env env, napi_callback_info info);
napi_value native_player_set_mute(napi_env env, napi_callback_info info);
napi_value native_player_enter_background(napi_env env, napi_callback_info info);
napi_value native_player_enter_foreground(napi_env env, napi_callback_info info);
napi_value native_player_set_background_play_enable(napi_env env, napi_callback_info info);
napi_value native_player_set_decoder_type(napi_env env, napi_callback_info info);
napi_value native_player_set_speed(napi_env env, napi_callback_info info);
napi_value native_player_set_blind_type(napi_env env, napi_callback_info info);
napi_value native_player_set_render_ratio(napi_env env, napi_callback_info info);
napi_value native_player_switch_quality(napi_env env, napi_callback_info info);
napi_value native_player_set_sei_enable(napi_env env, napi_callback_info info);
napi_value native_player_shoot_video(napi_env env, napi_callback_info info);
napi_value native_player_set_start_action(napi_env env, napi_callback_info info);
napi_value native_player_sync_network_type(napi_env env, napi_callback_info info);
napi_value native_player_set_video_data_callback_enable(napi_env env, napi_callback_info info);
napi_value native_player_set_audio_data_callback_enable(napi_env env, napi_callback_info info);
napi_value native_player_set_video_data_callback_type(napi_env env, napi_callback_info info);
napi_value native_media_item_start(napi_env env, napi_callback_info info);
// Has to be called before start, which needs the handle made here.
napi_value native_media_item_init(napi_env env, napi_callback_info info);
// Takes two handles, the player at 0 and the item at 1, each looked up under its own kind.
napi_value native_player_play_media_item(napi_env env, napi_callback_info info);
napi_value native_media_item_stop(napi_env env, napi_callback_info info);
napi_value native_media_item_pause(napi_env env, napi_callback_info info);
napi_value native_media_item_resume(napi_env env, napi_callback_info info);
napi_value native_media_item_used(napi_env env, napi_callback_info info);
napi_value native_media_item_set_log_level(napi_env env, napi_callback_info info);
napi_value native_media_item_log(napi_env env, napi_callback_info info);

}  // namespace ZMedia
