// What the video decoder stand-in knows of native images: whether a window
// is an image's, and handing a rendered picture to it.
#pragma once

#include "vdec_standin/video_decoder_standin.h"

namespace ZMedia::standin::vdec {

bool is_image_window(OHNativeWindow *window);
// The picture arrives at the window's image, if it still exists.
void post_to_window(OHNativeWindow *window, Picture picture);

}  // namespace ZMedia::standin::vdec
