#pragma once

// The platform's native video decoder, as the codec library uses it: media
// formats, codec capabilities, shared buffers with their attributes, and a
// decoder that calls back from its own threads. Our FFmpeg build compiles
// against this header and leaves the symbols to the process.

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OHNativeWindow OHNativeWindow;

typedef enum OH_AVErrCode {
    AV_ERR_OK = 0,
    AV_ERR_NO_MEMORY = 1,
    AV_ERR_OPERATE_NOT_PERMIT = 2,
    AV_ERR_INVALID_VAL = 3,
    AV_ERR_IO = 4,
    AV_ERR_TIMEOUT = 5,
    AV_ERR_UNKNOWN = 6,
    AV_ERR_SERVICE_DIED = 7,
    AV_ERR_INVALID_STATE = 8,
    AV_ERR_UNSUPPORT = 9,
} OH_AVErrCode;

// Buffer flags.
enum {
    AVCODEC_BUFFER_FLAGS_NONE = 0,
    AVCODEC_BUFFER_FLAGS_EOS = 1 << 0,
    AVCODEC_BUFFER_FLAGS_SYNC_FRAME = 1 << 1,
    AVCODEC_BUFFER_FLAGS_INCOMPLETE_FRAME = 1 << 2,
    AVCODEC_BUFFER_FLAGS_CODEC_DATA = 1 << 3,
};

// Pixel formats of the platform's list.
enum {
    AV_PIXEL_FORMAT_YUVI420 = 1,
    AV_PIXEL_FORMAT_NV12 = 2,
    AV_PIXEL_FORMAT_NV21 = 3,
    AV_PIXEL_FORMAT_SURFACE_FORMAT = 4,
    AV_PIXEL_FORMAT_RGBA = 5,
};

// Colour range values of OH_MD_KEY_RANGE_FLAG.
enum {
    OH_COLOR_RANGE_LIMITED = 1,
    OH_COLOR_RANGE_FULL = 2,
};

typedef struct OH_AVCodecBufferAttr {
    int64_t pts;     // microseconds
    int32_t size;
    int32_t offset;
    uint32_t flags;
} OH_AVCodecBufferAttr;

// MIME types and format keys are data, bound at load.
extern const char *OH_AVCODEC_MIMETYPE_VIDEO_AVC;
extern const char *OH_AVCODEC_MIMETYPE_VIDEO_HEVC;
extern const char *OH_MD_KEY_WIDTH;
extern const char *OH_MD_KEY_HEIGHT;
extern const char *OH_MD_KEY_PIXEL_FORMAT;
extern const char *OH_MD_KEY_VIDEO_STRIDE;
extern const char *OH_MD_KEY_VIDEO_SLICE_HEIGHT;
extern const char *OH_MD_KEY_VIDEO_CROP_TOP;
extern const char *OH_MD_KEY_VIDEO_CROP_BOTTOM;
extern const char *OH_MD_KEY_VIDEO_CROP_LEFT;
extern const char *OH_MD_KEY_VIDEO_CROP_RIGHT;
extern const char *OH_MD_KEY_COLOR_PRIMARIES;
extern const char *OH_MD_KEY_TRANSFER_CHARACTERISTICS;
extern const char *OH_MD_KEY_MATRIX_COEFFICIENTS;
extern const char *OH_MD_KEY_RANGE_FLAG;

// Formats: integer values by key.
typedef struct OH_AVFormat OH_AVFormat;
OH_AVFormat *OH_AVFormat_Create(void);
void OH_AVFormat_Destroy(OH_AVFormat *format);
bool OH_AVFormat_SetIntValue(OH_AVFormat *format, const char *key, int32_t value);
bool OH_AVFormat_GetIntValue(OH_AVFormat *format, const char *key, int32_t *out);

// Capabilities: the platform's decoder for a MIME type.
typedef struct OH_AVCapability OH_AVCapability;
OH_AVCapability *OH_AVCodec_GetCapability(const char *mime, bool isEncoder);
const char *OH_AVCapability_GetName(OH_AVCapability *capability);

// Buffers shared with a decoder, valid from the callback that hands one over
// until it is pushed, rendered or freed.
typedef struct OH_AVBuffer OH_AVBuffer;
uint8_t *OH_AVBuffer_GetAddr(OH_AVBuffer *buffer);
int32_t OH_AVBuffer_GetCapacity(OH_AVBuffer *buffer);
OH_AVErrCode OH_AVBuffer_GetBufferAttr(OH_AVBuffer *buffer, OH_AVCodecBufferAttr *attr);
OH_AVErrCode OH_AVBuffer_SetBufferAttr(OH_AVBuffer *buffer, const OH_AVCodecBufferAttr *attr);

// The decoder. Callbacks run on the decoder's own threads, never inside a
// call of its user.
typedef struct OH_AVCodec OH_AVCodec;
typedef void (*OH_AVCodecOnError)(OH_AVCodec *codec, int32_t errorCode, void *userData);
typedef void (*OH_AVCodecOnStreamChanged)(OH_AVCodec *codec, OH_AVFormat *format, void *userData);
typedef void (*OH_AVCodecOnNeedInputBuffer)(OH_AVCodec *codec, uint32_t index, OH_AVBuffer *buffer,
                                            void *userData);
typedef void (*OH_AVCodecOnNewOutputBuffer)(OH_AVCodec *codec, uint32_t index, OH_AVBuffer *buffer,
                                            void *userData);
typedef struct OH_AVCodecCallback {
    OH_AVCodecOnError onError;
    OH_AVCodecOnStreamChanged onStreamChanged;
    OH_AVCodecOnNeedInputBuffer onNeedInputBuffer;
    OH_AVCodecOnNewOutputBuffer onNewOutputBuffer;
} OH_AVCodecCallback;

OH_AVCodec *OH_VideoDecoder_CreateByName(const char *name);
OH_AVErrCode OH_VideoDecoder_Destroy(OH_AVCodec *codec);
OH_AVErrCode OH_VideoDecoder_RegisterCallback(OH_AVCodec *codec, OH_AVCodecCallback callback,
                                              void *userData);
OH_AVErrCode OH_VideoDecoder_Configure(OH_AVCodec *codec, const OH_AVFormat *format);
OH_AVErrCode OH_VideoDecoder_SetSurface(OH_AVCodec *codec, OHNativeWindow *window);
OH_AVErrCode OH_VideoDecoder_Prepare(OH_AVCodec *codec);
OH_AVErrCode OH_VideoDecoder_Start(OH_AVCodec *codec);
OH_AVErrCode OH_VideoDecoder_Stop(OH_AVCodec *codec);
OH_AVErrCode OH_VideoDecoder_Flush(OH_AVCodec *codec);
OH_AVErrCode OH_VideoDecoder_PushInputBuffer(OH_AVCodec *codec, uint32_t index);
OH_AVErrCode OH_VideoDecoder_RenderOutputBuffer(OH_AVCodec *codec, uint32_t index);
OH_AVErrCode OH_VideoDecoder_FreeOutputBuffer(OH_AVCodec *codec, uint32_t index);

#ifdef __cplusplus
}
#endif
