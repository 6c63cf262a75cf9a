#pragma once

#include <vector>

namespace ZMedia {

class JpegUtils {
public:
    // Encodes rows top to bottom, `components` bytes per pixel, as JPEG of
    // quality 90 into `out`; false (and `out` empty) on failure.
    static bool pixel_to_jpeg(const unsigned char *pixels, int width, int height, int components,
                              std::vector<unsigned char> &out);
    // Writes a BMP file; false when the file cannot be written.
    static bool pixel_to_bmp(const char *path, int width, int height, int components,
                             const void *pixels);
};

}  // namespace ZMedia
