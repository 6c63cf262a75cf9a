// bench.empty(a, b): an empty function, the floor of a module call.
// bench.holder(notifyArray, count) / bench.bare(fn, count): posts `count`
// reports from a native thread, each carrying its CLOCK_MONOTONIC send time
// in nanoseconds (as the int64 of a 13002 report through the holder, as a
// number to the bare function). Returns when all are queued.
#include <time.h>

#include <memory>
#include <thread>

#include <node_api.h>

#include "common/notify/notify_type.h"
#include "harmony/napi_helper.h"
#include "harmony/ts_caller.h"

namespace ZMedia {
namespace {

int64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

bool fetch(napi_env env, napi_callback_info info, size_t count, napi_value *argv) {
    size_t argc = count;
    return napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr) == napi_ok && argc >= count;
}

// Spaces the reports so that each one is measured on an idle JS thread.
void pace() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

napi_value holder(napi_env env, napi_callback_info info) {
    napi_value argv[2];
    if (!fetch(env, info, 2, argv))
        return nullptr;
    int count = NAPIHelper::to_int32(env, argv[1]);
    auto caller = std::make_shared<ZPlayerTsCaller>(env, argv[0], argv[0]);
    std::thread([caller, count] {
        for (int i = 0; i < count; ++i) {
            auto vector = std::make_unique<NotifyVector>(NOTIFY_RENDER_PROGRESS);
            vector->add_int64(now_ns());
            caller->on_notify(std::move(vector));
            pace();
        }
        caller->release();
    }).detach();
    return NAPIHelper::undefined(env);
}

void bare_call_js(napi_env env, napi_value function, void *, void *data) {
    std::unique_ptr<int64_t> sent(static_cast<int64_t *>(data));
    if (!env)
        return;
    napi_value value = nullptr;
    napi_value receiver = nullptr;
    napi_create_int64(env, *sent, &value);
    napi_get_undefined(env, &receiver);
    napi_call_function(env, receiver, function, 1, &value, nullptr);
}

napi_value bare(napi_env env, napi_callback_info info) {
    napi_value argv[2];
    if (!fetch(env, info, 2, argv))
        return nullptr;
    int count = NAPIHelper::to_int32(env, argv[1]);
    napi_value name = nullptr;
    napi_create_string_utf8(env, "bare", NAPI_AUTO_LENGTH, &name);
    napi_threadsafe_function tsfn = nullptr;
    napi_create_threadsafe_function(env, argv[0], nullptr, name, 0, 1, nullptr, nullptr, nullptr,
                                    &bare_call_js, &tsfn);
    std::thread([tsfn, count] {
        for (int i = 0; i < count; ++i) {
            napi_call_threadsafe_function(tsfn, new int64_t(now_ns()), napi_tsfn_nonblocking);
            pace();
        }
        napi_release_threadsafe_function(tsfn, napi_tsfn_release);
    }).detach();
    return NAPIHelper::undefined(env);
}

// The floor of a call: fetches its arguments like a module function and
// returns at once.
napi_value empty(napi_env env, napi_callback_info info) {
    napi_value argv[2];
    fetch(env, info, 2, argv);
    return NAPIHelper::bool_convert_to_napi_value(env, true);
}

napi_value init(napi_env env, napi_value exports) {
    napi_property_descriptor descriptors[] = {
        {"holder", nullptr, holder, nullptr, nullptr, nullptr, napi_default, nullptr},
        {"bare", nullptr, bare, nullptr, nullptr, nullptr, napi_default, nullptr},
        {"empty", nullptr, empty, nullptr, nullptr, nullptr, napi_default, nullptr},
    };
    napi_define_properties(env, exports, 3, descriptors);
    return exports;
}

}  // namespace
}  // namespace ZMedia

NAPI_MODULE(zm_callback_bench, ZMedia::init)
