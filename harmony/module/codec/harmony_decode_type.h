#pragma once

namespace ZMedia {

// The decoder type a hardware component reports (software components report 1).
enum HarmonyDecodeType : int {
    HARMONY_DECODE_TYPE_HARDWARE = 30,
};

}  // namespace ZMedia
