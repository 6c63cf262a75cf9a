/*
 * Registers the library with node as it is loaded and, when node asks for the exports, turns the
 * function table into JS properties. The load-time step runs before any JS can call in.
 */
#include <vector>

#include <node_api.h>

#include "harmony/module/utils/log/ffmpeg_log_bridge.h"
#include "harmony/module_log.h"
#include "harmony/native_functions.h"

namespace ZMedia {

namespace {

napi_value init_exports(napi_env env, napi_value exports) {
    const auto &functions = native_functions();
    std::vector<napi_property_descriptor> descriptors;
    descriptors.reserve(functions.size());
    for (const NativeFunction &function : functions) {
        // The name is given as C text, so the name handle after it stays null; only the method is
        // set, with no accessors or value.
        descriptors.push_back(napi_property_descriptor{function.name, nullptr, function.method,
                                                       nullptr, nullptr, nullptr, napi_default,
                                                       nullptr});
    }
    napi_define_properties(env, exports, descriptors.size(), descriptors.data());
    return exports;
}

napi_module zplayer_module = {
    1,                // version
    0,                // flags
    nullptr,          // file name
    &init_exports,    // register function
    "zplayer2-core",  // module name
    nullptr,          // private data
    {nullptr, nullptr, nullptr, nullptr},
};

// Runs when node loads the library.
__attribute__((constructor)) void register_zplayer_napi() {
    // Installed before registration, so that the log bridge is in place when the first native
    // function is called.
    FfmpegLogBridge::install(module_log());
    napi_module_register(&zplayer_module);
}

}  // namespace

}  // namespace ZMedia
