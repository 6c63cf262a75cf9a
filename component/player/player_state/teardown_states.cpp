/*
 * Carries out the teardown states when they are entered. Stop, error and release all hand their
 * PlayerStateContext to tear_down_pipeline, and the first two do nothing more. Release works
 * around that call: it cuts off the detector's reports and the input beforehand, then frees the
 * modules in a set order between two platform hooks.
 */
#include "component/player/player_state/teardown_states.h"

#include "component/apm/app_information.h"
#include "component/apm/device_infomation.h"
#include "component/detector/cache_chain_consume_detector.h"
#include "component/detector/cache_chain_product_detector.h"
#include "component/player/player_generations.h"
#include "component/player/player_state/pipeline_teardown.h"
#include "component/player/z_player_modules.h"
#include "module/clock/sync_clock_manager.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"
#include "module/render/video/canvas_render.h"
#include "module/seek/seek_synchronizer.h"
#include "module/stream/input_stream_composite.h"
#include "module/subtitle/decode/subtitle_decoder.h"
#include "module/subtitle/input/subtitle_inputer.h"

namespace ZMedia {

void StopState::on_state_enter(int, const NotifyArgs &) { tear_down_pipeline(context_); }

void ErrorState::on_state_enter(int, const NotifyArgs &) { tear_down_pipeline(context_, SubtitleTeardown::KEEP); }

void ReleaseState::on_state_enter(int, const NotifyArgs &) {
    ZPlayerModules &modules = *context_.modules;
    // RELEASE is entered whatever the state, so the modules may not have been built yet. The
    // listener goes first, so the detector does not report the teardown to it.
    if (modules.product_detector)
        modules.product_detector->remove_notify_listener(context_.listener);
    if (modules.input)
        modules.input->close();
    tear_down_pipeline(context_);
    on_stop_platform_modules();
    // Resetting an empty pointer does nothing, so these need no null checks.
    modules.subtitle_inputer.reset();
    modules.subtitle_decoder.reset();
    modules.decoder.reset();
    modules.pre_transformer.reset();
    // The engine, the node and its passes go with it, after the render thread.
    modules.video_render_node = nullptr;
    modules.canvas_render.reset();
    modules.audio_render.reset();
    modules.clock_manager.reset();
    modules.product_detector.reset();
    modules.consume_detector.reset();
    modules.seek_synchronizer.reset();
    modules.device_information.reset();
    modules.app_information.reset();
    on_release_platform_modules();
}

}  // namespace ZMedia
