#pragma once

namespace ZMedia {

// Pixel layout of the raw video-data callback. Any int may arrive from the
// application; values beyond these are refused by the data pass.
enum VideoDataCallbackType : int {
    VIDEO_DATA_CALLBACK_I420 = 1,
    VIDEO_DATA_CALLBACK_NV21 = 2,
    VIDEO_DATA_CALLBACK_RGBA = 3,
};

}  // namespace ZMedia
