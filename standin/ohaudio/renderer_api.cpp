// The renderer calls, forwarded to the stand-in renderer.
#include "ohaudio/native_audiorenderer.h"
#include "renderer.h"

extern "C" {

// A null renderer gives AUDIOSTREAM_ERROR_INVALID_PARAM here and in the calls below, before any
// method is called on it.
OH_AudioStream_Result OH_AudioRenderer_Start(OH_AudioRenderer *renderer) {
    return renderer ? renderer->start() : AUDIOSTREAM_ERROR_INVALID_PARAM;
}

OH_AudioStream_Result OH_AudioRenderer_Pause(OH_AudioRenderer *renderer) {
    return renderer ? renderer->pause() : AUDIOSTREAM_ERROR_INVALID_PARAM;
}

OH_AudioStream_Result OH_AudioRenderer_Stop(OH_AudioRenderer *renderer) {
    return renderer ? renderer->stop() : AUDIOSTREAM_ERROR_INVALID_PARAM;
}

OH_AudioStream_Result OH_AudioRenderer_Flush(OH_AudioRenderer *renderer) {
    return renderer ? renderer->flush() : AUDIOSTREAM_ERROR_INVALID_PARAM;
}

OH_AudioStream_Result OH_AudioRenderer_Release(OH_AudioRenderer *renderer) {
    if (!renderer) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    // The renderer is deleted only after shut_down() succeeds, because its thread must be joined
    // first. When shut_down() refuses, as it does inside a callback of this renderer, the object
    // stays alive, the caller still owns it and can release it again later.
    OH_AudioStream_Result r = renderer->shut_down();
    if (r == AUDIOSTREAM_SUCCESS) {
        delete renderer;
    }
    return r;
}

OH_AudioStream_Result OH_AudioRenderer_GetTimestamp(OH_AudioRenderer *renderer, clockid_t clock_id,
                                                    int64_t *frame_position, int64_t *timestamp) {
    // Positions are reported against the monotonic clock alone, so a request for another clock is
    // refused like a null pointer. On refusal neither output is written, so the caller must check
    // the result before reading them.
    if (!renderer || clock_id != CLOCK_MONOTONIC || !frame_position || !timestamp) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    renderer->timestamp(frame_position, timestamp);
    return AUDIOSTREAM_SUCCESS;
}

OH_AudioStream_Result OH_AudioRenderer_SetVolume(OH_AudioRenderer *renderer, float volume) {
    return renderer ? renderer->set_volume(volume) : AUDIOSTREAM_ERROR_INVALID_PARAM;
}

OH_AudioStream_Result OH_AudioRenderer_GetVolume(OH_AudioRenderer *renderer, float *volume) {
    if (!renderer || !volume) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    *volume = renderer->volume();
    return AUDIOSTREAM_SUCCESS;
}

}  // extern "C"
