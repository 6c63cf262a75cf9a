/*
 * Ends a play by stopping its modules from the detectors back to the input, skipping absent ones.
 * Only the input is freed; the other modules are stopped but stay in their slots.
 */
#include "component/player/player_state/pipeline_teardown.h"

#include "component/detector/cache_chain_consume_detector.h"
#include "component/detector/cache_chain_product_detector.h"
#include "component/player/player_generations.h"
#include "component/player/player_state/player_state_context.h"
#include "component/player/z_player_modules.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"
#include "module/render/video/canvas_render.h"
#include "module/seek/seek_synchronizer.h"
#include "module/stream/input_stream_composite.h"
#include "module/subtitle/decode/subtitle_decoder.h"
#include "module/subtitle/input/subtitle_inputer.h"

namespace ZMedia {

void tear_down_pipeline(PlayerStateContext &context, SubtitleTeardown subtitles) {
    ZPlayerModules &modules = *context.modules;
    if (modules.product_detector) {
        // Removed before the stop, so that nothing the detector reports while stopping reaches the
        // player's listener.
        modules.product_detector->remove_notify_listener(context.listener);
        modules.product_detector->stop();
    }
    if (modules.consume_detector)
        modules.consume_detector->stop();
    if (modules.seek_synchronizer)
        modules.seek_synchronizer->stop();
    if (modules.audio_render)
        modules.audio_render->stop();
    if (modules.canvas_render)
        modules.canvas_render->stop();
    if (modules.pre_transformer)
        modules.pre_transformer->stop();
    if (modules.decoder)
        modules.decoder->stop();
    if (subtitles == SubtitleTeardown::STOP) {
        if (modules.subtitle_decoder)
            modules.subtitle_decoder->stop();
        if (modules.subtitle_inputer)
            modules.subtitle_inputer->stop();
    }
    if (modules.input) {
        modules.input->close();
        // Emptying the slot makes a second teardown skip the input.
        modules.input.reset();
    }
    // Raised last, so a command stamped while the modules were still stopping also counts as old:
    // stamped with 4, it finds 5 and its guard reports that the pipeline moved on.
    context.generations->on_pipeline_torn_down();
}

}  // namespace ZMedia
