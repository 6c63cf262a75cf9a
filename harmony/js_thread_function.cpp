/*
 * Wraps a Node-API thread-safe function whose handle is shared between this object and a heap
 * context. Calls take the handle's mutex shared, so several threads can queue at once; release and
 * finalization take it exclusively to clear the handle. The context lives until node runs the
 * finalizer, which may be after this object is gone.
 */
#include "harmony/js_thread_function.h"

#include <mutex>

namespace ZMedia {

// Passed to node both as context and as finalize data. Queued calls still need it after release(),
// so the finalizer deletes it, not the destructor.
struct JsThreadFunction::Context {
    napi_ref value = nullptr;
    CallJs call_js = nullptr;
    std::shared_ptr<Shared> shared;
};

JsThreadFunction::JsThreadFunction(napi_env env, napi_value value, const char *resource_name,
                                   CallJs call_js) {
    auto *context = new Context{nullptr, call_js, shared_};
    napi_value name = nullptr;
    napi_create_string_utf8(env, resource_name, NAPI_AUTO_LENGTH, &name);
    // Node refuses an array as the function: the value travels as a reference
    // in the context instead, deleted by the finalizer.
    if (napi_create_reference(env, value, 1, &context->value) != napi_ok ||
        napi_create_threadsafe_function(env, nullptr, nullptr, name, 0, 1, context, &on_finalize,
                                        context, &on_call, &shared_->tsfn) != napi_ok) {
        // Null when creating the reference itself failed, set when only the thread-safe function
        // failed. No finalizer will run in either case, so both are freed here.
        if (context->value)
            napi_delete_reference(env, context->value);
        delete context;
        shared_->tsfn = nullptr;
    }
}

JsThreadFunction::~JsThreadFunction() { release(); }

bool JsThreadFunction::call(void *data) {
    std::shared_lock<std::shared_mutex> lock(shared_->mutex);
    return shared_->tsfn &&
           napi_call_threadsafe_function(shared_->tsfn, data, napi_tsfn_nonblocking) == napi_ok;
}

void JsThreadFunction::release() {
    std::unique_lock<std::shared_mutex> lock(shared_->mutex);
    if (!shared_->tsfn)
        return;
    napi_release_threadsafe_function(shared_->tsfn, napi_tsfn_release);
    // Makes a second release, such as the destructor's after an explicit one, return early instead
    // of giving up the handle twice.
    shared_->tsfn = nullptr;
}

void JsThreadFunction::set_keeps_loop_alive(napi_env env, bool alive) {
    std::shared_lock<std::shared_mutex> lock(shared_->mutex);
    if (!shared_->tsfn)
        return;
    if (alive)
        napi_ref_threadsafe_function(env, shared_->tsfn);
    else
        napi_unref_threadsafe_function(env, shared_->tsfn);
}

void JsThreadFunction::on_call(napi_env env, napi_value, void *context, void *data) {
    auto *own = static_cast<Context *>(context);
    napi_value value = nullptr;
    // A null env: the function is being torn down, data is only to be freed.
    if (env && napi_get_reference_value(env, own->value, &value) != napi_ok)
        value = nullptr;
    // call_js must accept a null env and then use nothing but data.
    own->call_js(env, value, data);
}

void JsThreadFunction::on_finalize(napi_env env, void *finalize_data, void *) {
    auto *context = static_cast<Context *>(finalize_data);
    {
        // The inner scope unlocks before the context is deleted: the context may hold the last
        // reference to Shared, and a mutex must not be destroyed while locked.
        std::unique_lock<std::shared_mutex> lock(context->shared->mutex);
        context->shared->tsfn = nullptr;
    }
    if (env)
        napi_delete_reference(env, context->value);
    delete context;
}

}  // namespace ZMedia
