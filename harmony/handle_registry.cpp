/*
 * Keeps one process-wide table from object address to kind and liveness, which all three methods
 * read or change under the same mutex.
 */
#include "harmony/handle_registry.h"

#include <mutex>
#include <unordered_map>

namespace ZMedia {

namespace {

struct Entry {
    HandleKind kind;
    bool live;
};

std::mutex &registry_mutex() {
    static std::mutex mutex;
    return mutex;
}

// Guarded by registry_mutex().
std::unordered_map<uint64_t, Entry> &entries() {
    // Allocated once and never deleted, so the table still exists while other static objects are
    // destroyed at exit.
    static auto *map = new std::unordered_map<uint64_t, Entry>();
    return *map;
}

uint64_t address_of(void *object) { return reinterpret_cast<uintptr_t>(object); }

}  // namespace

void HandleRegistry::add(HandleKind kind, void *object) {
    std::lock_guard<std::mutex> lock(registry_mutex());
    // Adding an address again overwrites its entry, both kind and liveness.
    entries()[address_of(object)] = Entry{kind, true};
}

void HandleRegistry::retire(void *object) {
    std::lock_guard<std::mutex> lock(registry_mutex());
    auto it = entries().find(address_of(object));
    if (it != entries().end())
        it->second.live = false;
}

void *HandleRegistry::live(HandleKind kind, uint64_t address) {
    std::lock_guard<std::mutex> lock(registry_mutex());
    auto it = entries().find(address);
    // An address added as PLAYER and asked for as MEDIA_ITEM gives null, just like an unknown or
    // retired one.
    if (it == entries().end() || it->second.kind != kind || !it->second.live)
        return nullptr;
    return reinterpret_cast<void *>(static_cast<uintptr_t>(address));
}

}  // namespace ZMedia
