#pragma once

#include <string>

#include "common/graphics/opengl/gl_texture_manager.h"
#include "common/graphics/opengl/i_gl_render_enviroment.h"
#include "common/notify/i_notify_listener.h"
#include "harmony/module/codec/harmony_decode_texture_to_gl_texture_convertor.h"
#include "harmony/module/codec/harmony_decode_type.h"
#include "module/codec/i_decoder_component_factory.h"
#include "module/codec/i_frame_skip_strategy.h"
#include "module/codec/single_thread_decoder_component.h"

namespace ZMedia {

// The platform's decoder factory: video by priority on the OS hardware
// decoder (0, 1), in software (2) or not at all (3 and above); audio always
// in software. The decode type chosen for a video stream goes to the player
// (50005) directly.
class HarmonyDecoderComponentFactory : public IDecoderComponentFactory {
public:
    using FrameOutput = SingleThreadDecoderComponent::FrameOutput;

    HarmonyDecoderComponentFactory(int api_level, std::string os_version, IGLRenderEnviroment *hardware_env,
                                   GLTextureManager *texture_manager, INotifyListener *player, BaseLog *log);

    IDecoderComponent *create_decoder_componet(FrameOutput *output, IInputStreamCompositeOperation *composite,
                                               SubInputStreamInfo *stream_info, NotifyListenerCollection *notify,
                                               DecodePriority priority, BaseLog *log) override;

    IDecoderComponent *create_software_decoder_componet(FrameOutput *output, IInputStreamCompositeOperation *composite,
                                                        SubInputStreamInfo *stream_info,
                                                        NotifyListenerCollection *notify,
                                                        IFrameSkipStrategy *skip_strategy, bool notify_directly,
                                                        BaseLog *log);
    IDecoderComponent *create_video_hardware_decoder_componet(FrameOutput *output,
                                                              IInputStreamCompositeOperation *composite,
                                                              SubInputStreamInfo *stream_info,
                                                              NotifyListenerCollection *notify,
                                                              HarmonyDecodeType type, bool notify_directly,
                                                              BaseLog *log);
    int get_hardware_decode_type() const { return HARMONY_DECODE_TYPE_HARDWARE; }
    // Owned by the caller: frame skipping by the platform's API level.
    IFrameSkipStrategy *get_frame_skip_strategy(int fps, BaseLog *log) const;
    // How long a hardware frame waits for its picture; for components made afterwards.
    void set_frame_wait_ms(int frame_wait_ms) { frame_wait_ms_ = frame_wait_ms; }

private:
    void report_decode_type(SubInputStreamInfo *stream_info, int type);

    const int api_level_;
    const std::string os_version_;
    IGLRenderEnviroment *hardware_env_;
    GLTextureManager *texture_manager_;
    INotifyListener *player_;
    BaseLog *log_;
    int frame_wait_ms_ = HarmonyDecodeTextureToGLTextureConvertor::DEFAULT_FRAME_WAIT_MS;
};

}  // namespace ZMedia
