/*
 * Fills the shared module set when INIT is entered: one pass creates the modules, stores them in
 * the context's modules or the platform's struct, and registers the player as listener, apart from
 * the two detectors at the end. The sequence follows the pointers handed along. GL environments
 * and the texture pool come before the decoder, whose factory looks them up. The clock manager
 * comes before the audio render, the canvas and the subtitle sub render, which take its raw
 * pointer. The canvas render must exist before the subtitle sub render is added to it.
 */
#include "harmony/player_state/harmony_init_state.h"

#include "component/apm/device_infomation.h"
#include "component/detector/cache_chain_consume_detector.h"
#include "component/detector/cache_chain_product_detector.h"
#include "component/player/z_player_modules.h"
#include "component/player/z_player_settings.h"
#include "harmony/module/codec/harmony_decoder_component_factory.h"
#include "harmony/player/z_harmony_player_modules.h"
#include "harmony/module/render/audio/harmony_audio_render_device_factory.h"
#include "module/clock/sync_clock_manager.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/pretransformer/sampling_audio_pre_transform_processor.h"
#include "module/pretransformer/sound_touch_audio_pre_transform_processor.h"
#include "module/render/audio/audio_render.h"
#include "module/render/text/subtitle/subtitle_sub_render.h"
#include "module/render/video/canvas_render.h"
#include "module/seek/seek_synchronizer.h"
#include "module/subtitle/decode/subtitle_decoder.h"
#include "module/subtitle/input/subtitle_inputer.h"

namespace ZMedia {

namespace {
// Copied into the input settings on entry, ahead of the modules being built.
constexpr int OPEN_ATTEMPTS = 3;
}  // namespace

// Call it after build_gl_environments(): it passes on the HARDWARE_DECODE environment and the
// texture manager as they are at this moment, and before that step texture_manager.get() would
// give null. Without device information the API level is 0.
std::unique_ptr<IDecoderComponentFactory> HarmonyInitState::create_decoder_component_factory() {
    const DeviceInfomation *device = context_.modules->device_information.get();
    return std::make_unique<HarmonyDecoderComponentFactory>(
        device ? device->api_level() : 0, device ? device->os_version() : std::string(),
        platform_->environments.find(PlatformEnvironments::HARDWARE_DECODE), platform_->texture_manager.get(),
        context_.listener, log_);
}

void HarmonyInitState::build_subtitle_modules() {
    ZPlayerModules &modules = *context_.modules;
    modules.subtitle_inputer = std::make_unique<SubtitleInputer>(local_dir_, log_);
    modules.subtitle_inputer->add_notify_listener(context_.listener);
    modules.subtitle_decoder = std::make_unique<SubtitleDecoder>(log_);
    modules.subtitle_decoder->add_notify_listener(context_.listener);
}

void HarmonyInitState::on_state_enter(int, const NotifyArgs &) {
    ZPlayerModules &modules = *context_.modules;
    INotifyListener *player = context_.listener;
    context_.settings->input.open_attempts = OPEN_ATTEMPTS;
    build_subtitle_modules();

    build_gl_environments();

    // release() gives up the unique_ptr, so from here on this state no longer manages the
    // factory's lifetime.
    modules.decoder = std::make_unique<Decoder>(log_, create_decoder_component_factory().release());
    modules.decoder->add_notify_listener(player);

    modules.pre_transformer = std::make_unique<PreTransformer>(log_);
    modules.pre_transformer->add_notify_listener(player);
    modules.pre_transformer->push_audio_transform_processor(new SamplingAudioPreTransformProcessor(log_, 0, 0));
    modules.pre_transformer->push_audio_transform_processor(new SoundTouchAudioPreTransformProcessor(log_));

    modules.clock_manager = std::make_unique<SyncClockManager>(log_);
    modules.clock_manager->add_notify_listener(player);

    // The clock manager is borrowed as a raw pointer, so it has to be in place by now.
    modules.audio_render = std::make_unique<AudioRender>(log_, modules.clock_manager.get(),
                                                         new HarmonyAudioRenderDeviceFactory());
    modules.audio_render->add_notify_listener(player);

    // Reads modules.clock_manager and sets modules.canvas_render, which the next step
    // dereferences.
    build_canvas();
    // The subtitle cues follow the play position on the render thread's passes.
    modules.canvas_render->add_subtitle_sub_render(new SubtitleSubRender(modules.clock_manager.get(), log_));

    modules.seek_synchronizer = std::make_unique<SeekSynchronizer>(log_);
    modules.seek_synchronizer->add_notify_listener(player);

    // The prepares decide who hears them.
    modules.product_detector = std::make_unique<CacheChainProductDetector>(log_);
    modules.consume_detector = std::make_unique<CacheChainConsumeDetector>(log_);
}

}  // namespace ZMedia
