// Types shared by the audio stream builder and renderer of the OS audio
// service. Our own stand-in; values follow what the core passes.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Gives the builder and renderer calls their result codes, stream settings and event values, two
// opaque handles, and the table of callbacks through which a renderer asks for sound and reports
// events. The handles have no body here, so users can hold them only as pointers. Success is the
// zero result, and the failure codes are non-zero.
typedef enum {
    AUDIOSTREAM_SUCCESS = 0,
    AUDIOSTREAM_ERROR_INVALID_PARAM = 1,
    AUDIOSTREAM_ERROR_ILLEGAL_STATE = 2,
    AUDIOSTREAM_ERROR_SYSTEM = 3,
} OH_AudioStream_Result;

typedef enum {
    AUDIOSTREAM_TYPE_RENDERER = 1,
    AUDIOSTREAM_TYPE_CAPTURER = 2,
} OH_AudioStream_Type;

// The values are codes, not sample widths: S16LE is 1 but takes two bytes, and S32LE is 3 but
// takes four.
typedef enum {
    AUDIOSTREAM_SAMPLE_U8 = 0,
    AUDIOSTREAM_SAMPLE_S16LE = 1,
    AUDIOSTREAM_SAMPLE_S24LE = 2,
    AUDIOSTREAM_SAMPLE_S32LE = 3,
} OH_AudioStream_SampleFormat;

typedef enum {
    AUDIOSTREAM_ENCODING_TYPE_RAW = 0,
} OH_AudioStream_EncodingType;

typedef enum {
    AUDIOSTREAM_USAGE_UNKNOWN = 0,
    AUDIOSTREAM_USAGE_MUSIC = 1,
} OH_AudioStream_Usage;

typedef enum {
    AUDIOSTREAM_INTERRUPT_MODE_SHARE = 0,
    AUDIOSTREAM_INTERRUPT_MODE_INDEPENDENT = 1,
} OH_AudioInterrupt_Mode;

// Not interchangeable with OH_AudioInterrupt_Mode despite the similar names: SHARE is 1 here and 0
// there.
typedef enum {
    AUDIOSTREAM_INTERRUPT_FORCE = 0,
    AUDIOSTREAM_INTERRUPT_SHARE = 1,
} OH_AudioInterrupt_ForceType;

// Reaches the user through OH_AudioRenderer_OnInterruptEvent together with the force type.
typedef enum {
    AUDIOSTREAM_INTERRUPT_HINT_NONE = 0,
    AUDIOSTREAM_INTERRUPT_HINT_RESUME = 1,
    AUDIOSTREAM_INTERRUPT_HINT_PAUSE = 2,
    AUDIOSTREAM_INTERRUPT_HINT_STOP = 3,
    AUDIOSTREAM_INTERRUPT_HINT_DUCK = 4,
    AUDIOSTREAM_INTERRUPT_HINT_UNDUCK = 5,
} OH_AudioInterrupt_Hint;

typedef enum {
    AUDIOSTREAM_EVENT_ROUTING_CHANGED = 0,
} OH_AudioStream_Event;

typedef struct OH_AudioStreamBuilderStruct OH_AudioStreamBuilder;
typedef struct OH_AudioRendererStruct OH_AudioRenderer;

// Plain C function pointers, which cannot carry state of their own; whatever a callback needs has
// to be reached through user_data.
typedef struct OH_AudioRenderer_Callbacks_Struct {
    // Asks for exactly `length` bytes in `buffer`, on the renderer's thread.
    int32_t (*OH_AudioRenderer_OnWriteData)(OH_AudioRenderer *renderer, void *user_data, void *buffer,
                                            int32_t length);
    int32_t (*OH_AudioRenderer_OnStreamEvent)(OH_AudioRenderer *renderer, void *user_data,
                                              OH_AudioStream_Event event);
    int32_t (*OH_AudioRenderer_OnInterruptEvent)(OH_AudioRenderer *renderer, void *user_data,
                                                 OH_AudioInterrupt_ForceType type, OH_AudioInterrupt_Hint hint);
    // The error uses the same codes as the return values of the builder and renderer calls.
    int32_t (*OH_AudioRenderer_OnError)(OH_AudioRenderer *renderer, void *user_data, OH_AudioStream_Result error);
} OH_AudioRenderer_Callbacks;

#ifdef __cplusplus
}
#endif
