#pragma once

#include <cstddef>

#include <node_api.h>

#include "harmony/handle_registry.h"

namespace ZMedia {

// The JS arguments of one call: exactly `count` of them, missing ones
// undefined.
template <size_t COUNT> struct NativeArguments {
    napi_value argv[COUNT] = {};
    bool fetched = false;

    NativeArguments(napi_env env, napi_callback_info info) {
        size_t argc = COUNT;
        fetched = napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr) == napi_ok;
    }
};

// The live object of `kind` that a handle argument names, or null: a handle
// is a BigInt read without loss.
void *live_handle(napi_env env, napi_value handle, HandleKind kind);

template <typename T> T *live_object(napi_env env, napi_value handle, HandleKind kind) {
    return static_cast<T *>(live_handle(env, handle, kind));
}

}  // namespace ZMedia
