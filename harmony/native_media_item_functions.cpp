/*
 * Binds media items to JS: init builds an item with its callbacks and hands out the address of a
 * small holder as a bigint, and the later calls turn that bigint back into the holder through the
 * handle registry before they touch the item. The caller object that reports to JS belongs to the
 * item, while the holder keeps a plain pointer to it for switching whether reports hold the event
 * loop open. Playing an item joins this registry kind with the player's.
 */
#include <memory>
#include <string>

#include "harmony/media_model_builder.h"
#include "harmony/napi_helper.h"
#include "harmony/native_arguments.h"
#include "harmony/native_functions.h"
#include "harmony/player/z_harmony_media_item.h"
#include "harmony/player/z_harmony_player.h"
#include "harmony/ts_caller.h"

namespace ZMedia {

namespace {

using H = NAPIHelper;

// What a media-item handle names: the item and its JS callbacks.
struct JsMediaItem {
    // Borrowed: the item receives the owning pointer in init, so this one is valid only while the
    // item keeps its caller.
    ZMediaItemTsCaller *caller;
    std::unique_ptr<ZHarmonyMediaItem> item;
};

// COUNT includes the handle, so an item call with two further values uses 3. Act runs only with a
// live holder, and its result goes back to JS unchanged.
template <size_t COUNT, typename Act>
napi_value with_item(napi_env env, napi_callback_info info, Act act) {
    NativeArguments<COUNT> args(env, info);
    auto *bound = args.fetched ? live_object<JsMediaItem>(env, args.argv[0], HandleKind::MEDIA_ITEM)
                               : nullptr;
    if (!bound)
        return H::bool_convert_to_napi_value(env, false);
    return act(bound, args.argv);
}

}  // namespace

napi_value native_media_item_init(napi_env env, napi_callback_info info) {
    NativeArguments<9> args(env, info);
    napi_value *argv = args.argv;
    // The callbacks are checked before anything is allocated, so a refused init leaves no item and
    // no registry entry behind.
    if (!args.fetched || !H::is_function(env, argv[7]) || !H::is_array(env, argv[8]))
        return H::undefined(env);
    int log_level = H::to_int32(env, argv[5]);
    std::string local_dir = H::to_short_string(env, argv[6]);
    auto caller = std::make_unique<ZMediaItemTsCaller>(env, argv[7], argv[8]);
    // An item never started must not keep node running.
    caller->set_keeps_loop_alive(env, false);
    // Never deleted, like a player: the handle stays unique.
    auto *bound = new JsMediaItem{caller.get(), nullptr};
    // The holder took the raw caller pointer first because the move here empties the local one.
    bound->item = std::make_unique<ZHarmonyMediaItem>(std::move(caller), local_dir, log_level);
    // Registered only once the item is set, which is why the other functions can use bound->item
    // without testing it for null.
    HandleRegistry::add(HandleKind::MEDIA_ITEM, bound);
    return H::bigint(env, reinterpret_cast<uintptr_t>(bound));
}

napi_value native_media_item_start(napi_env env, napi_callback_info info) {
    return with_item<3>(env, info, [&](JsMediaItem *bound, napi_value *argv) {
        ZHarmonyMediaItem *item = bound->item.get();
        auto model = build_media_model(env, argv[1], item->get_base_log());
        long start = H::to_int32(env, argv[2]);
        // The keep-alive switch follows the result: a refused start leaves the caller's setting as
        // it was, so an item that never ran since init does not hold the loop open.
        bool started = item->start(std::move(model), start);
        // From now on its reports keep node running, until its loop ends.
        if (started)
            bound->caller->set_keeps_loop_alive(env, true);
        return H::bool_convert_to_napi_value(env, started);
    });
}

// Leaves the handle registered; the answer is the item's own result.
napi_value native_media_item_stop(napi_env env, napi_callback_info info) {
    return with_item<1>(env, info, [&](JsMediaItem *bound, napi_value *) {
        return H::bool_convert_to_napi_value(env, bound->item->stop());
    });
}

napi_value native_media_item_pause(napi_env env, napi_callback_info info) {
    return with_item<1>(env, info, [&](JsMediaItem *bound, napi_value *) {
        return H::bool_convert_to_napi_value(env, bound->item->pause());
    });
}

napi_value native_media_item_resume(napi_env env, napi_callback_info info) {
    return with_item<1>(env, info, [&](JsMediaItem *bound, napi_value *) {
        return H::bool_convert_to_napi_value(env, bound->item->resume());
    });
}

napi_value native_media_item_used(napi_env env, napi_callback_info info) {
    return with_item<1>(env, info, [&](JsMediaItem *bound, napi_value *) {
        return H::bool_convert_to_napi_value(env, bound->item->used());
    });
}

napi_value native_player_play_media_item(napi_env env, napi_callback_info info) {
    NativeArguments<2> args(env, info);
    auto *player = args.fetched ? live_object<ZHarmonyPlayer>(env, args.argv[0], HandleKind::PLAYER)
                                : nullptr;
    auto *bound = args.fetched ? live_object<JsMediaItem>(env, args.argv[1], HandleKind::MEDIA_ITEM)
                               : nullptr;
    if (!player || !bound)
        return H::bool_convert_to_napi_value(env, false);
    // The player gets a plain pointer and the holder stays the owner. The nonzero test turns the
    // player's numeric result into the boolean JS expects.
    return H::bool_convert_to_napi_value(env, player->play_media_item_impl(bound->item.get()) != 0);
}

// The item's logger follows the level it was made with; these two are kept
// for the application's calls and read nothing.
napi_value native_media_item_set_log_level(napi_env env, napi_callback_info) {
    return NAPIHelper::undefined(env);
}

napi_value native_media_item_log(napi_env env, napi_callback_info) {
    return NAPIHelper::undefined(env);
}

}  // namespace ZMedia
