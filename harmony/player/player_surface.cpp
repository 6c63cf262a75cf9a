/*
 * Turns a surface id into a canvas environment and posts it to the player as a low-priority
 * command that owns it.
 */
#include "harmony/player/player_surface.h"

#include <memory>

#include "component/player/player_command/i_player_command_handler.h"
#include "harmony/player_command/harmony_change_canvas_render_enviroment_command.h"
#include "native_window/oh_native_window.h"

namespace ZMedia {

void post_surface(uint64_t surface_id, ZHarmonyPlayerModules *platform, IPlayerCommandHandler *handler,
                  BaseLog *log) {
    std::unique_ptr<HarmonyCanvasRenderEnvironment> environment;
    OHNativeWindow *window = nullptr;
    if (surface_id != 0 && OH_NativeWindow_CreateNativeWindowFromSurfaceId(surface_id, &window) == 0)
        environment = std::make_unique<HarmonyCanvasRenderEnvironment>(window, log);
    // Posted even when the id is 0 or no window could be made; the command then carries a null
    // environment.
    handler->post_low_priority(
        std::make_unique<HarmonyChangeCanvasRenderEnviromentCommand>(platform, std::move(environment)));
}

}  // namespace ZMedia
