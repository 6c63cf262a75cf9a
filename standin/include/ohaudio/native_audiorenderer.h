// Audio renderer of the OS audio service (stand-in).
#pragma once

#include <time.h>

#include "ohaudio/native_audiostream_base.h"

#ifdef __cplusplus
extern "C" {
#endif

OH_AudioStream_Result OH_AudioRenderer_Start(OH_AudioRenderer *renderer);
OH_AudioStream_Result OH_AudioRenderer_Pause(OH_AudioRenderer *renderer);
OH_AudioStream_Result OH_AudioRenderer_Stop(OH_AudioRenderer *renderer);
OH_AudioStream_Result OH_AudioRenderer_Flush(OH_AudioRenderer *renderer);
OH_AudioStream_Result OH_AudioRenderer_Release(OH_AudioRenderer *renderer);
// Frames played so far and the monotonic time (ns) they were read at; only
// CLOCK_MONOTONIC is accepted.
OH_AudioStream_Result OH_AudioRenderer_GetTimestamp(OH_AudioRenderer *renderer, clockid_t clock_id,
                                                    int64_t *frame_position, int64_t *timestamp);
OH_AudioStream_Result OH_AudioRenderer_SetVolume(OH_AudioRenderer *renderer, float volume);
OH_AudioStream_Result OH_AudioRenderer_GetVolume(OH_AudioRenderer *renderer, float *volume);

#ifdef __cplusplus
}
#endif
