#pragma once

#include <memory>

namespace ZMedia {

class AppInformation;
class AudioRender;
class CanvasRender;
class CacheChainConsumeDetector;
class CacheChainProductDetector;
class Decoder;
class DeviceInfomation;
class GLCanvasVideoRenderNode;
class InputStreamComposite;
class PreTransformer;
class SeekSynchronizer;
class SubtitleDecoder;
class SubtitleInputer;
class SyncClockManager;
class ZPlayerAPM;

// The pipeline's modules. The platform's init state builds the long-lived
// ones, every prepare the input; RELEASE frees them all. Any of them may be
// missing (a release before INIT ran), and everything that uses them checks.
// The player's constructor sets the identity records and the report object;
// the report object outlives RELEASE and goes with the player.
struct ZPlayerModules {
    ZPlayerModules();
    ZPlayerModules(const ZPlayerModules &) = delete;
    ZPlayerModules &operator=(const ZPlayerModules &) = delete;
    ~ZPlayerModules();

    std::unique_ptr<InputStreamComposite> input;
    std::unique_ptr<SubtitleInputer> subtitle_inputer;
    std::unique_ptr<SubtitleDecoder> subtitle_decoder;
    std::unique_ptr<Decoder> decoder;
    std::unique_ptr<PreTransformer> pre_transformer;
    std::unique_ptr<AudioRender> audio_render;
    // Owns the render engine, which owns the node and its passes.
    std::unique_ptr<CanvasRender> canvas_render;
    GLCanvasVideoRenderNode *video_render_node = nullptr;
    std::unique_ptr<SyncClockManager> clock_manager;
    std::unique_ptr<CacheChainProductDetector> product_detector;
    std::unique_ptr<CacheChainConsumeDetector> consume_detector;
    std::unique_ptr<SeekSynchronizer> seek_synchronizer;
    std::unique_ptr<DeviceInfomation> device_information;
    std::unique_ptr<AppInformation> app_information;
    std::unique_ptr<ZPlayerAPM> apm;
};

}  // namespace ZMedia
