#include "harmony/player_state/harmony_prepare_state.h"

#include "common/model/media_model.h"
#include "component/player/z_player_settings.h"

namespace ZMedia {

void HarmonyPrepareState::reset(MediaModel *model) {
    ZPlayerSettings &settings = *context_.settings;
    const bool live = model->is_live();
    // Live input keeps little in flight, so that it stays near the edge.
    settings.input.packet_pool_size = live ? 20 : 500;
    settings.video_frame_cache = live ? 5 : 6;
    settings.audio_frame_cache = 10;
    settings.audio_transform_cache = live ? 10 : 30;
}

}  // namespace ZMedia
