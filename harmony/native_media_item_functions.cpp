#include "harmony/napi_helper.h"
#include "harmony/native_functions.h"

namespace ZMedia {

// The item's logger follows the level it was made with; these two are kept
// for the application's calls and read nothing.
napi_value native_media_item_set_log_level(napi_env env, napi_callback_info) {
    return NAPIHelper::undefined(env);
}

napi_value native_media_item_log(napi_env env, napi_callback_info) {
    return NAPIHelper::undefined(env);
}

}  // namespace ZMedia
