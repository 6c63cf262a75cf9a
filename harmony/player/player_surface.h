#pragma once

#include <cstdint>

namespace ZMedia {

class BaseLog;
class IPlayerCommandHandler;
struct ZHarmonyPlayerModules;

// Posts the window of the surface to the player: 0, or an id that names no
// window, leaves it without one.
void post_surface(uint64_t surface_id, ZHarmonyPlayerModules *platform, IPlayerCommandHandler *handler,
                  BaseLog *log);

}  // namespace ZMedia
