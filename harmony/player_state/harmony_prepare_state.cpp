/*
 * Writes the queue sizes and buffering thresholds for the coming play into the shared settings,
 * then resets the texture pool to the video frame cache just chosen. The full prepare picks a live
 * or a non-live set by asking the model; the media item prepare has one set. Fields that a branch
 * doesn't write keep what the settings held before.
 */
#include "harmony/player_state/harmony_prepare_state.h"

#include "common/model/media_model.h"
#include "component/player/z_player_settings.h"
#include "harmony/player/z_harmony_player_modules.h"

namespace ZMedia {

namespace {

// One texture per queued frame, and the passes' own.
void reset_texture_pool(ZHarmonyPlayerModules *platform, int frame_count) {
    // The pool is absent until INIT builds it and again after RELEASE frees it.
    if (platform->texture_manager)
        platform->texture_manager->reset(frame_count);
}

}  // namespace

// The model is dereferenced unchecked, so it must not be null.
void HarmonyPrepareState::reset(MediaModel *model) {
    ZPlayerSettings &settings = *context_.settings;
    BufferingSetting &buffering = settings.buffering;
    // Live input keeps little in flight, so that it stays near the edge.
    if (model->is_live()) {
        settings.input.packet_pool_size = 20;
        settings.video_frame_cache = 5;
        settings.audio_frame_cache = 10;
        settings.audio_transform_cache = 10;
        buffering.video_low = 0;
        buffering.audio_low = 0;
        buffering.video_high = 2;
        buffering.audio_high = 5;
        buffering.live_video_catch_up = 18;
        buffering.live_audio_normal_a = 12;
        buffering.live_audio_catch_up = 22;
        buffering.live_audio_normal_b = 15;
        // Uses the cache size set above, so the order matters: 5 frames here, 6 in the non-live
        // case.
        reset_texture_pool(platform_, settings.video_frame_cache);
        return;
    }
    settings.input.packet_pool_size = 500;
    settings.video_frame_cache = 6;
    settings.audio_frame_cache = 10;
    settings.audio_transform_cache = 30;
    buffering.spare_video_low = 0;
    buffering.spare_audio_low = 0;
    buffering.spare_video_high = 1000;
    buffering.spare_audio_high = 1000;
    buffering.video_low = 0;
    buffering.audio_low = 0;
    buffering.video_high = 3;
    buffering.audio_high = 15;
    reset_texture_pool(platform_, settings.video_frame_cache);
}

// Shares the packet pool and spare thresholds of non-live playback, but takes the smaller caches
// and high marks of live input: 5 video frames, and highs of 2 and 5.
void HarmonyPlayerMediaItemPrepareState::reset() {
    ZPlayerSettings &settings = *context_.settings;
    BufferingSetting &buffering = settings.buffering;
    settings.input.packet_pool_size = 500;
    settings.video_frame_cache = 5;
    settings.audio_frame_cache = 10;
    settings.audio_transform_cache = 10;
    buffering.spare_video_low = 0;
    buffering.spare_audio_low = 0;
    buffering.spare_video_high = 1000;
    buffering.spare_audio_high = 1000;
    buffering.video_high = 2;
    buffering.audio_high = 5;
    reset_texture_pool(platform_, settings.video_frame_cache);
}

}  // namespace ZMedia
