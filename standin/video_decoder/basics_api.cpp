// Formats, capabilities, buffers and the MIME and key constants.
#include <cstring>

#include "decoder.h"
#include "format.h"
#include "registry.h"

const char *OH_AVCODEC_MIMETYPE_VIDEO_AVC = "video/avc";
const char *OH_AVCODEC_MIMETYPE_VIDEO_HEVC = "video/hevc";
const char *OH_MD_KEY_WIDTH = "width";
const char *OH_MD_KEY_HEIGHT = "height";
const char *OH_MD_KEY_PIXEL_FORMAT = "pixel_format";
const char *OH_MD_KEY_VIDEO_STRIDE = "video_stride";
const char *OH_MD_KEY_VIDEO_SLICE_HEIGHT = "video_slice_height";
const char *OH_MD_KEY_VIDEO_CROP_TOP = "video_picture_crop_top";
const char *OH_MD_KEY_VIDEO_CROP_BOTTOM = "video_picture_crop_bottom";
const char *OH_MD_KEY_VIDEO_CROP_LEFT = "video_picture_crop_left";
const char *OH_MD_KEY_VIDEO_CROP_RIGHT = "video_picture_crop_right";
const char *OH_MD_KEY_COLOR_PRIMARIES = "color_primaries";
const char *OH_MD_KEY_TRANSFER_CHARACTERISTICS = "transfer_characteristics";
const char *OH_MD_KEY_MATRIX_COEFFICIENTS = "matrix_coefficients";
const char *OH_MD_KEY_RANGE_FLAG = "range_flag";

namespace {

// These three helpers are passed to ZM_VDEC_FAIL_POINT and give the failure result that fits the
// calling function: a null pointer, false, or the error number cast to the codec's error type.
template <typename T>
T *null_pointer(int32_t) { return nullptr; }
bool false_value(int32_t) { return false; }
OH_AVErrCode error_code(int32_t error) { return static_cast<OH_AVErrCode>(error); }

struct Capability {
    const char *mime;
    const char *name;
};
// OH_AVCodec_GetCapability() refers to these rows by index, so a new row also needs an entry in
// its static array.
const Capability kCapabilities[] = {
    {"video/avc", "OH.Media.Codec.Decoder.Video.AVC"},
    {"video/hevc", "OH.Media.Codec.Decoder.Video.HEVC"},
};

}  // namespace

// The global type behind the public handle. It only points at a table row, since Capability itself
// is local to this file.
struct OH_AVCapability {
    const Capability *capability;
};

extern "C" {

OH_AVFormat *OH_AVFormat_Create(void) {
    ZM_VDEC_FAIL_POINT(null_pointer<OH_AVFormat>);
    return new OH_AVFormat();
}

void OH_AVFormat_Destroy(OH_AVFormat *format) { delete format; }

bool OH_AVFormat_SetIntValue(OH_AVFormat *format, const char *key, int32_t value) {
    ZM_VDEC_FAIL_POINT(false_value);
    if (!format || !key)
        return false;
    // Setting a key that is already present replaces its value.
    format->values[key] = value;
    return true;
}

bool OH_AVFormat_GetIntValue(OH_AVFormat *format, const char *key, int32_t *out) {
    if (!format || !key || !out)
        return false;
    auto it = format->values.find(key);
    // A missing key leaves the output untouched, so a caller can tell it from a stored zero only
    // by the result.
    if (it == format->values.end())
        return false;
    *out = it->second;
    return true;
}

OH_AVCapability *OH_AVCodec_GetCapability(const char *mime, bool isEncoder) {
    ZM_VDEC_FAIL_POINT(null_pointer<OH_AVCapability>);
    // The handles have static storage: asking twice for one MIME type gives the same pointer, and
    // the caller has nothing to free.
    static OH_AVCapability capabilities[] = {{&kCapabilities[0]}, {&kCapabilities[1]}};
    if (!mime || isEncoder)
        return nullptr;
    // MIME types are compared by content and case, so the caller may pass its own copy of the
    // string.
    for (OH_AVCapability &capability : capabilities)
        if (!strcmp(capability.capability->mime, mime))
            return &capability;
    return nullptr;
}

const char *OH_AVCapability_GetName(OH_AVCapability *capability) {
    return capability ? capability->capability->name : "";
}

uint8_t *OH_AVBuffer_GetAddr(OH_AVBuffer *buffer) {
    ZM_VDEC_FAIL_POINT(null_pointer<uint8_t>);
    // Output buffers also give null here, since the decoder sets an address only on its input
    // buffers.
    return buffer ? buffer->addr : nullptr;
}

// A null buffer gives -1, which stays distinct from the capacity of 0 that output buffers keep.
int32_t OH_AVBuffer_GetCapacity(OH_AVBuffer *buffer) { return buffer ? buffer->capacity : -1; }

OH_AVErrCode OH_AVBuffer_GetBufferAttr(OH_AVBuffer *buffer, OH_AVCodecBufferAttr *attr) {
    ZM_VDEC_FAIL_POINT(error_code);
    if (!buffer || !attr)
        return AV_ERR_INVALID_VAL;
    *attr = buffer->attr;
    return AV_ERR_OK;
}

OH_AVErrCode OH_AVBuffer_SetBufferAttr(OH_AVBuffer *buffer, const OH_AVCodecBufferAttr *attr) {
    ZM_VDEC_FAIL_POINT(error_code);
    if (!buffer || !attr)
        return AV_ERR_INVALID_VAL;
    // Size and offset are stored unchecked; push_input() compares them with the capacity when the
    // buffer is submitted.
    buffer->attr = *attr;
    return AV_ERR_OK;
}

}  // extern "C"
