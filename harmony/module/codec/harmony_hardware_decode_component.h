#pragma once

#include <memory>

#include "common/graphics/opengl/gl_texture_manager.h"
#include "common/graphics/opengl/i_gl_render_enviroment.h"
#include "harmony/module/codec/harmony_decode_texture_to_gl_texture_convertor.h"
#include "harmony/module/codec/harmony_decode_type.h"
#include "harmony/module/codec/oh_video_decode_texture.h"
#include "module/codec/single_thread_decoder_component.h"

namespace ZMedia {

// Decodes one video stream with "h264_oh" or "hevc_oh" onto its own decode
// texture and hands every frame on as an RGBA texture of the player's pool.
class HarmonyHardwareDecodeComponent : public SingleThreadDecoderComponent {
public:
    HarmonyHardwareDecodeComponent(FrameOutput *output, IInputStreamCompositeOperation *composite,
                                   SubInputStreamInfo *stream_info, NotifyListenerCollection *notify,
                                   HarmonyDecodeType type, IGLRenderEnviroment *hardware_env,
                                   GLTextureManager *texture_manager, BaseLog *log, bool notify_directly,
                                   IChildDecoderComponentListener *child_listener,
                                   int frame_wait_ms = HarmonyDecodeTextureToGLTextureConvertor::DEFAULT_FRAME_WAIT_MS);
    // The decode task calls this object's hooks: it ends before they go.
    ~HarmonyHardwareDecodeComponent() override { stop(); }

    int decoder_type() override { return type_; }
    bool downgrade_decoder() override { return false; }

protected:
    bool reset_decoder_context(AVCodecParameters *parameters) override;
    const AVCodec *find_decoder(AVCodecID id, AVHWDeviceType device_type) override;
    bool before_send(FrameWrapper *wrapper) override;
    int check_send_packet_return_value(int error) override;
    void on_finish_decode_loop() override;

private:
    // A packet refused with AVERROR_EXTERNAL is sent at most this many times more.
    static constexpr int MAX_SEND_RETRIES = 3;

    bool hw_decoder_init(AVHWDeviceType type);

    const HarmonyDecodeType type_;
    HarmonyDecodeTextureToGLTextureConvertor convertor_;
    // Made with the component (again by a later open once a decode loop
    // deleted it); goes before the convertor it calls back.
    std::unique_ptr<OHVideoDecodeTexture> decode_texture_;
    int send_retry_count_ = 0;
};

}  // namespace ZMedia
