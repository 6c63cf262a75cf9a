#pragma once

#include <memory>
#include <shared_mutex>

#include <node_api.h>

namespace ZMedia {

// A thread-safe function over one JS value (a function or an array of
// functions), kept by reference and handed to `call_js` as its context.
// Calls from any thread until release(); after it they are refused, while
// calls already queued are still delivered.
class JsThreadFunction {
public:
    using CallJs = void (*)(napi_env env, napi_value value, void *data);

    // JS thread. `resource_name` names the function in diagnostics.
    JsThreadFunction(napi_env env, napi_value value, const char *resource_name, CallJs call_js);
    ~JsThreadFunction();
    JsThreadFunction(const JsThreadFunction &) = delete;
    JsThreadFunction &operator=(const JsThreadFunction &) = delete;

    // Never blocks (the queue has no limit). False when refused: the caller
    // keeps `data`.
    bool call(void *data);
    // Any thread; later calls are refused. Safe to repeat.
    void release();
    // JS thread: whether the function keeps node's event loop alive.
    void set_keeps_loop_alive(napi_env env, bool alive);

private:
    // Shared with the function's context: node finalizes a function still
    // held at its exit, and that must not leave a dangling handle here.
    struct Shared {
        // Guards tsfn: a call never runs into a release or finalization.
        std::shared_mutex mutex;
        napi_threadsafe_function tsfn = nullptr;
    };
    struct Context;
    static void on_call(napi_env env, napi_value js_callback, void *context, void *data);
    static void on_finalize(napi_env env, void *finalize_data, void *hint);

    const std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace ZMedia
