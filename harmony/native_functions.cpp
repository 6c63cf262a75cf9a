/*
 * Holds the table that ties each JS-visible name to its native function. init_exports walks it
 * once per exports object and defines one property per row, so a function without a row is
 * undefined in JS. Properties are found by name, which makes the strings part of the contract with
 * the application: renaming one breaks its callers, while moving a row does not.
 */
#include "harmony/native_functions.h"

namespace ZMedia {

// In the order of the application's function table; the functions whose
// engine parts are not built yet are not registered.
const std::vector<NativeFunction> &native_functions() {
    // Built on the first call and kept until exit, so the reference handed out stays valid. The
    // build is thread-safe, as for any function-local static, and the const vector cannot change
    // afterwards. A new function needs its declaration visible here and one row; init_exports
    // sizes its descriptors from the table and needs no change.
    static const std::vector<NativeFunction> functions = {
        {"native_player_init", &native_player_init},
        {"native_player_uninit", &native_player_uninit},
        {"native_player_play", &native_player_play},
        {"native_player_seek", &native_player_seek},
        {"native_player_pause_render", &native_player_pause_render},
        {"native_player_resume_render", &native_player_resume_render},
        {"native_player_stop", &native_player_stop},
        {"native_player_set_seek_mode", &native_player_set_seek_mode},
        {"native_player_release", &native_player_release},
        {"native_player_surface_id", &native_player_surface_id},
        {"native_player_surface_size", &native_player_surface_size},
        {"native_player_set_mute", &native_player_set_mute},
        {"native_player_enter_background", &native_player_enter_background},
        {"native_player_enter_foreground", &native_player_enter_foreground},
        {"native_player_set_background_play_enable", &native_player_set_background_play_enable},
        {"native_player_set_decoder_type", &native_player_set_decoder_type},
        {"native_player_set_speed", &native_player_set_speed},
        {"native_player_set_blind_type", &native_player_set_blind_type},
        {"native_player_set_render_ratio", &native_player_set_render_ratio},
        {"native_player_switch_quality", &native_player_switch_quality},
        {"native_player_set_sei_enable", &native_player_set_sei_enable},
        {"native_player_shoot_video", &native_player_shoot_video},
        {"native_player_set_start_action", &native_player_set_start_action},
        {"native_media_item_start", &native_media_item_start},
        {"native_media_item_init", &native_media_item_init},
        {"native_player_play_media_item", &native_player_play_media_item},
        {"native_media_item_stop", &native_media_item_stop},
        {"native_media_item_pause", &native_media_item_pause},
        {"native_media_item_resume", &native_media_item_resume},
        {"native_media_item_used", &native_media_item_used},
        {"native_media_item_set_log_level", &native_media_item_set_log_level},
        {"native_media_item_log", &native_media_item_log},
        {"native_player_sync_network_type", &native_player_sync_network_type},
        {"native_player_set_video_data_callback_enable", &native_player_set_video_data_callback_enable},
        {"native_player_set_audio_data_callback_enable", &native_player_set_audio_data_callback_enable},
        {"native_player_set_video_data_callback_type", &native_player_set_video_data_callback_type},
    };
    // Returned by reference, so callers share this one table and must not free it.
    return functions;
}

}  // namespace ZMedia
