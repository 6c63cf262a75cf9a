#pragma once

#include <memory>

#include <node_api.h>

#include "harmony/js_thread_function.h"
#include "harmony/notify/notify_vector.h"

namespace ZMedia {

// The JS state function and notify array of one player or media item, each
// behind a thread-safe function: reports from any thread reach them on the JS
// thread, in order per function.
class TsCaller : public IReportSink {
public:
    bool on_state_changed(int state) override;
    bool on_notify(std::unique_ptr<NotifyVector> vector) override;

    void release() override;
    // JS thread: whether pending reports keep node running.
    void set_keeps_loop_alive(napi_env env, bool alive);

protected:
    TsCaller(napi_env env, napi_value state_function, napi_value notify_array,
             JsThreadFunction::CallJs state_call_js, JsThreadFunction::CallJs notify_call_js);

private:
    JsThreadFunction state_;
    JsThreadFunction notify_;
};

class ZPlayerTsCaller : public TsCaller {
public:
    ZPlayerTsCaller(napi_env env, napi_value state_function, napi_value notify_array);
};

class ZMediaItemTsCaller : public TsCaller {
public:
    ZMediaItemTsCaller(napi_env env, napi_value state_function, napi_value notify_array);
};

// The JS-thread ends; each frees the vector it is given.
void player_state_call_js(napi_env env, napi_value state_function, void *data);
void player_notify_call_js(napi_env env, napi_value notify_array, void *data);
void media_item_state_call_js(napi_env env, napi_value state_function, void *data);
void media_item_notify_call_js(napi_env env, napi_value notify_array, void *data);

}  // namespace ZMedia
