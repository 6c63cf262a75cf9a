#pragma once

#include <vector>

#include <node_api.h>

namespace ZMedia {

struct NativeFunction {
    const char *name;
    napi_callback method;
};

// The module's functions in registration order.
const std::vector<NativeFunction> &native_functions();

napi_value native_media_item_set_log_level(napi_env env, napi_callback_info info);
napi_value native_media_item_log(napi_env env, napi_callback_info info);

}  // namespace ZMedia
