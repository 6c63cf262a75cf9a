#pragma once

namespace ZMedia {

class BaseLog;
class IAudioFillBufferListener;
class IAudioRenderDevice;
class NotifyListenerCollection;

// Made by the platform; gives the audio render its device.
class IAudioRenderDeviceFactory {
public:
    virtual ~IAudioRenderDeviceFactory() = default;
    virtual IAudioRenderDevice *create_audio_device(IAudioFillBufferListener *listener, BaseLog *log,
                                                    NotifyListenerCollection *notify) = 0;
};

}  // namespace ZMedia
