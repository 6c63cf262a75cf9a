#include "harmony/native_functions.h"

namespace ZMedia {

const std::vector<NativeFunction> &native_functions() {
    static const std::vector<NativeFunction> functions = {
        {"native_media_item_set_log_level", &native_media_item_set_log_level},
        {"native_media_item_log", &native_media_item_log},
    };
    return functions;
}

}  // namespace ZMedia
