#pragma once

#include "module/render/audio/i_audio_render_device_factory.h"

namespace ZMedia {

// Gives the audio render an OHAudioRenderDevice.
class HarmonyAudioRenderDeviceFactory : public IAudioRenderDeviceFactory {
public:
    IAudioRenderDevice *create_audio_device(IAudioFillBufferListener *listener, BaseLog *log,
                                            NotifyListenerCollection *notify) override;
};

}  // namespace ZMedia
