#pragma once

#include <node_api.h>

#include "component/player/player_identity.h"

namespace ZMedia {

// The identity a player's init arguments 0 to 8 give: device id, model,
// manufacturer, OS version, API level, the kit's version, app id, app
// version and author id. The device's platform is "harmony".
PlayerIdentity player_identity_from_init_arguments(napi_env env, const napi_value *argv);

}  // namespace ZMedia
