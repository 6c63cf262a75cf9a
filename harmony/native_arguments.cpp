/*
 * Reads a handle as an exact 64-bit address, then lets HandleRegistry decide whether it names a
 * live object.
 */
#include "harmony/native_arguments.h"

#include "harmony/napi_helper.h"

namespace ZMedia {

void *live_handle(napi_env env, napi_value handle, HandleKind kind) {
    uint64_t address = 0;
    if (!handle || !NAPIHelper::to_exact_uint64(env, handle, &address))
        return nullptr;
    return HandleRegistry::live(kind, address);
}

}  // namespace ZMedia
