/*
 * Encodes raw pixels with stb's writer, as JPEG into memory or as BMP into a file. Both paths
 * check the picture first and then hand stb a callback with a context pointer, through which the
 * encoded bytes arrive in pieces.
 */
#include "common/utils/jpeg_utils.h"

#include <cstdio>
#include <memory>

#include "stb_image_write.h"

namespace ZMedia {

namespace {

constexpr int JPEG_QUALITY = 90;

// Checks the pointer, the dimensions and the component count, but cannot check that the buffer
// really holds width * height * components bytes; the caller must ensure that.
bool valid_picture(const void *pixels, int width, int height, int components) {
    return pixels && width > 0 && height > 0 && components >= 1 && components <= 4;
}

// Has to append, not assign, because one picture arrives over several calls.
void append_chunk(void *context, void *data, int size) {
    auto *out = static_cast<std::vector<unsigned char> *>(context);
    auto *bytes = static_cast<unsigned char *>(data);
    out->insert(out->end(), bytes, bytes + size);
}

void write_chunk(void *context, void *data, int size) {
    std::fwrite(data, 1, static_cast<size_t>(size), static_cast<FILE *>(context));
}

}  // namespace

bool JpegUtils::pixel_to_jpeg(const unsigned char *pixels, int width, int height, int components,
                              std::vector<unsigned char> &out) {
    out.clear();
    if (!valid_picture(pixels, width, height, components))
        return false;
    if (!stbi_write_jpg_to_func(append_chunk, &out, width, height, components, pixels,
                                JPEG_QUALITY)) {
        // Drops the pieces already appended, so a failed encode does not leave half a picture.
        out.clear();
        return false;
    }
    return true;
}

bool JpegUtils::pixel_to_bmp(const char *path, int width, int height, int components,
                             const void *pixels) {
    if (!path || !valid_picture(pixels, width, height, components))
        return false;
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path, "wb"), std::fclose);
    if (!file)
        return false;
    // write_chunk() has no way to report a short write to stb, so the stream's error flag is
    // checked as well.
    bool written = stbi_write_bmp_to_func(write_chunk, file.get(), width, height, components,
                                          pixels) != 0;
    return written && std::ferror(file.get()) == 0;
}

}  // namespace ZMedia
