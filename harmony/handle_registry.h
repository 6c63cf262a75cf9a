#pragma once

#include <cstdint>

namespace ZMedia {

enum class HandleKind { PLAYER, MEDIA_ITEM };

// The objects JS holds handles of. A handle names an object only while it is
// registered live under that kind; a retired object stays registered, so its
// address never comes back as a live handle of something else.
class HandleRegistry {
public:
    static void add(HandleKind kind, void *object);
    static void retire(void *object);
    // The live object of `kind` at `address`, or null.
    static void *live(HandleKind kind, uint64_t address);
};

}  // namespace ZMedia
