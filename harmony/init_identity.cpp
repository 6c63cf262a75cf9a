/*
 * Reads a player's init arguments by position and builds the identity's device, version and app
 * from them.
 */
#include "harmony/init_identity.h"

#include "harmony/napi_helper.h"

namespace ZMedia {

namespace {
constexpr const char *PLATFORM = "harmony";
}  // namespace

PlayerIdentity player_identity_from_init_arguments(napi_env env, const napi_value *argv) {
    using H = NAPIHelper;
    PlayerIdentity identity;
    // argv must hold at least nine values, since indexes 0 to 8 are read with no count to check
    // against. Their order is a contract with the JS caller.
    identity.device = std::make_unique<DeviceInfomation>(
        PLATFORM, H::to_short_string(env, argv[0]), H::to_short_string(env, argv[1]),
        H::to_short_string(env, argv[2]), H::to_short_string(env, argv[3]), H::to_int32(env, argv[4]));
    identity.version = H::to_short_string(env, argv[5]);
    identity.app = std::make_unique<AppInformation>(H::to_short_string(env, argv[6]), H::to_short_string(env, argv[7]),
                                                    H::to_short_string(env, argv[8]));
    return identity;
}

}  // namespace ZMedia
