#pragma once

namespace ZMedia {

// Pixel layout of the raw video-data callback.
enum VideoDataCallbackType {
    VIDEO_DATA_CALLBACK_I420 = 1,
    VIDEO_DATA_CALLBACK_NV21 = 2,
    VIDEO_DATA_CALLBACK_RGBA = 3,
};

}  // namespace ZMedia
