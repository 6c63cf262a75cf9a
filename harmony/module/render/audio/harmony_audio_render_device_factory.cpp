/*
 * Creates a new OHAudioRenderDevice per request and keeps no pointer to it, so the factory never
 * deletes a device and its lifetime rests with the caller.
 */
#include "harmony/module/render/audio/harmony_audio_render_device_factory.h"

#include "harmony/module/render/audio/oh_audio_render_device.h"

namespace ZMedia {

IAudioRenderDevice *HarmonyAudioRenderDeviceFactory::create_audio_device(IAudioFillBufferListener *listener,
                                                                         BaseLog *log,
                                                                         NotifyListenerCollection *notify) {
    return new OHAudioRenderDevice(listener, log, notify);
}

}  // namespace ZMedia
