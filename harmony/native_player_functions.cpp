/*
 * Binds the player to JS: init creates and registers a player and returns its address as a bigint,
 * and the other functions find it again through with_player, convert the remaining arguments and
 * make one call on it. Positions in argv are the whole contract with the JS side, so a changed
 * order or count must be changed there too. Answers come in three forms: the player's own result,
 * a plain true that only says the call was passed on, or undefined for a few calls that report
 * nothing.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "harmony/init_identity.h"
#include "harmony/media_model_builder.h"
#include "harmony/napi_helper.h"
#include "harmony/native_arguments.h"
#include "harmony/native_functions.h"
#include "harmony/player/z_harmony_player.h"
#include "harmony/ts_caller.h"

namespace ZMedia {

namespace {

using H = NAPIHelper;

// What most player functions share: a live player as argument 0, else
// `refused`; otherwise `act(player, argv)`'s result.
template <size_t COUNT, typename Act>
napi_value with_player(napi_env env, napi_callback_info info, napi_value refused, Act act) {
    // COUNT covers the handle at 0 and the values after it, so act may index argv only up to COUNT
    // - 1: with 2, the single value is argv[1].
    NativeArguments<COUNT> args(env, info);
    if (!args.fetched)
        return refused;
    // The kind is part of the lookup because players and media items share one registry, and the
    // pointer is used as a ZHarmonyPlayer from here on.
    auto *player = live_object<ZHarmonyPlayer>(env, args.argv[0], HandleKind::PLAYER);
    if (!player)
        return refused;
    return act(player, args.argv);
}

// Also built as the refused value before with_player runs, so it is created even when the call
// then succeeds.
napi_value no(napi_env env) { return H::bool_convert_to_napi_value(env, false); }
napi_value yes(napi_env env) { return H::bool_convert_to_napi_value(env, true); }

}  // namespace

// Expects thirteen arguments, with the log level at 9, the local directory at 10, the callback
// function at 11 and the callback array at 12. The identity helper gets the whole argv and picks
// its own positions. A refusal answers undefined rather than false, since success yields a handle
// and not a boolean.
napi_value native_player_init(napi_env env, napi_callback_info info) {
    NativeArguments<13> args(env, info);
    napi_value *argv = args.argv;
    // Without both callbacks nothing could be reported: nothing is made.
    if (!args.fetched || !H::is_function(env, argv[11]) || !H::is_array(env, argv[12]))
        return H::undefined(env);
    std::string local_dir = H::to_short_string(env, argv[10]);
    int log_level = H::to_int32(env, argv[9]);
    auto caller = std::make_unique<ZPlayerTsCaller>(env, argv[11], argv[12]);
    // Never deleted: uninit frees what it holds and the shell stays
    // registered, so its address never names another player.
    auto *player = new ZHarmonyPlayer(std::move(caller), local_dir, log_level,
                                      player_identity_from_init_arguments(env, argv));
    // Registered before init() runs, so the handle is already known when the player starts up.
    HandleRegistry::add(HandleKind::PLAYER, player);
    player->init();
    // A bigint carries all 64 bits of the address; a JS number is exact only up to 2^53.
    return H::bigint(env, reinterpret_cast<uintptr_t>(player));
}

napi_value native_player_uninit(napi_env env, napi_callback_info info) {
    return with_player<1>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *) {
        // Retired first, then torn down. The object itself is not deleted, so the pointer is still
        // valid for the uninit call that follows.
        HandleRegistry::retire(player);
        return H::bool_convert_to_napi_value(env, player->uninit());
    });
}

napi_value native_player_play(napi_env env, napi_callback_info info) {
    return with_player<4>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        // The model logs through this player's own log, which is why it is built inside the
        // callback, after the player has been found. It is moved into the player and must not be
        // used here afterwards.
        auto model = build_media_model(env, argv[1], player->get_base_log());
        long start = H::to_int32(env, argv[2]);
        bool software = H::napi_value_convert_to_bool(env, argv[3]);
        return H::bool_convert_to_napi_value(
            env, player->play_media_model(std::move(model), start, software));
    });
}

napi_value native_player_seek(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        // The position travels as an int64, so values beyond 2^31 - 1 pass the conversion from JS
        // before the cast to long.
        player->seek(static_cast<long>(H::to_int64(env, argv[1])));
        return yes(env);
    });
}

napi_value native_player_pause_render(napi_env env, napi_callback_info info) {
    return with_player<1>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *) {
        // The call returns nothing to pass on, so true means only that the handle was accepted.
        // The other functions ending in yes(env) work the same way.
        player->pause_render();
        return yes(env);
    });
}

napi_value native_player_resume_render(napi_env env, napi_callback_info info) {
    return with_player<1>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *) {
        player->resume_render();
        return yes(env);
    });
}

napi_value native_player_stop(napi_env env, napi_callback_info info) {
    return with_player<1>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *) {
        return H::bool_convert_to_napi_value(env, player->stop());
    });
}

napi_value native_player_set_seek_mode(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        player->set_seek_mode(H::to_int32(env, argv[1]));
        return yes(env);
    });
}

// Does not retire the handle, unlike uninit: the registry entry stays as it was, and the answer is
// the player's own result.
napi_value native_player_release(napi_env env, napi_callback_info info) {
    return with_player<1>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *) {
        return H::bool_convert_to_napi_value(env, player->release());
    });
}

napi_value native_player_surface_id(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        // The id has its own conversion, to_surface_id, instead of the plain integer ones used for
        // the other arguments.
        return H::bool_convert_to_napi_value(env, player->set_surface_id(H::to_surface_id(env, argv[1])));
    });
}

napi_value native_player_surface_size(napi_env env, napi_callback_info info) {
    return with_player<3>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        // Both sizes go in one call, argv[1] before argv[2], so the player never sees one updated
        // without the other.
        return H::bool_convert_to_napi_value(
            env, player->synch_render_view_size(H::to_int32(env, argv[1]), H::to_int32(env, argv[2])));
    });
}

napi_value native_player_set_mute(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        player->set_mute(H::napi_value_convert_to_bool(env, argv[1]));
        return yes(env);
    });
}

// Success answers undefined and a refused handle answers false, so JS can still tell the two
// apart.
napi_value native_player_enter_background(napi_env env, napi_callback_info info) {
    return with_player<1>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *) {
        player->enter_background();
        return H::undefined(env);
    });
}

napi_value native_player_enter_foreground(napi_env env, napi_callback_info info) {
    return with_player<1>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *) {
        player->enter_foreground();
        return H::undefined(env);
    });
}

napi_value native_player_set_background_play_enable(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        player->set_background_play_enable(H::napi_value_convert_to_bool(env, argv[1]));
        return H::undefined(env);
    });
}

napi_value native_player_set_decoder_type(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        player->set_decoder_type(H::to_int32(env, argv[1]));
        return yes(env);
    });
}

napi_value native_player_set_speed(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        // JS numbers are doubles and the player takes a float: 1.5 arrives exactly, while 1.1
        // becomes the nearest float, about 1.10000002.
        return H::bool_convert_to_napi_value(
            env, player->set_speed(static_cast<float>(H::to_double(env, argv[1]))));
    });
}

napi_value native_player_set_blind_type(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        return H::bool_convert_to_napi_value(env, player->set_blind_type(H::to_int32(env, argv[1])));
    });
}

napi_value native_player_set_render_ratio(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        player->set_render_ratio(H::to_int32(env, argv[1]));
        return yes(env);
    });
}

napi_value native_player_switch_quality(napi_env env, napi_callback_info info) {
    return with_player<5>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        // Filled through the pointer by to_full_string, whereas the directory in init uses
        // to_short_string, which returns its text.
        std::string user_type;
        H::to_full_string(env, argv[1], &user_type);
        // The enum crosses as a plain integer, so the numbering of URLType has to agree with the
        // numbers JS sends at argv[2].
        return H::bool_convert_to_napi_value(
            env, player->switch_quality(user_type, static_cast<URLType>(H::to_int32(env, argv[2])),
                                        H::to_int32(env, argv[3]), H::napi_value_convert_to_bool(env, argv[4])));
    });
}

napi_value native_player_set_sei_enable(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        player->set_sei_enable(H::napi_value_convert_to_bool(env, argv[1]));
        return yes(env);
    });
}

napi_value native_player_shoot_video(napi_env env, napi_callback_info info) {
    return with_player<1>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *) {
        // The flag is fixed to true here; JS has no argument for it.
        return H::bool_convert_to_napi_value(env, player->shoot_video(true));
    });
}

napi_value native_player_set_start_action(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        player->set_start_action(H::to_int32(env, argv[1]));
        return yes(env);
    });
}

napi_value native_player_sync_network_type(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        // Read as int64 and then cut to its low 32 bits before it becomes the enum: 4294967298,
        // which is 2^32 + 2, arrives as 2.
        player->sync_network_type(static_cast<NetworkType>(static_cast<int32_t>(H::to_int64(env, argv[1]))));
        return H::undefined(env);
    });
}

napi_value native_player_set_video_data_callback_enable(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        return H::bool_convert_to_napi_value(
            env, player->set_video_data_callback_enable(H::napi_value_convert_to_bool(env, argv[1])));
    });
}

napi_value native_player_set_video_data_callback_type(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        // An int64 whose low 32 bits are the type.
        const auto type = static_cast<uint32_t>(H::to_int64(env, argv[1]));
        // Going through uint32_t drops the upper half first: 4294967298 is passed to the player as
        // 2.
        return H::bool_convert_to_napi_value(env, player->set_video_data_callback_type(static_cast<int>(type)));
    });
}

// The answer is a plain true, whereas the video counterpart returns the player's own result.
napi_value native_player_set_audio_data_callback_enable(napi_env env, napi_callback_info info) {
    return with_player<2>(env, info, no(env), [&](ZHarmonyPlayer *player, napi_value *argv) {
        player->set_audio_data_callback_enable(H::napi_value_convert_to_bool(env, argv[1]));
        return yes(env);
    });
}

}  // namespace ZMedia
