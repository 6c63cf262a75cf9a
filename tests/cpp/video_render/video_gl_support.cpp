/*
 * Builds test pictures, moves them into and out of GL textures and computes the colours a correct
 * conversion should give. make_yuv_frame and make_texture_frame supply frames to draw;
 * read_texture and CapturingCanvas bring the output back as an Image, which bounding_box and
 * ColorError help to measure. Functions that touch GL need a context current on the calling
 * thread. glReadPixels delivers the bottom row first, so flipped turns a result into top-first
 * order.
 */
#include "video_gl_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "gl_test_support.h"

namespace ZMedia::test {

// x and y must lie inside the image, as they index the pixels directly.
Rgba Image::at(int x, int y) const {
    const uint8_t *p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Image Image::flipped() const {
    Image out = *this;
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&out.pixels[row * y], &pixels[row * (height - 1 - y)], row);
    return out;
}

std::vector<int> Image::bounding_box() const {
    // The box starts inside out, so the first lit pixel sets all four edges, and right stays -1
    // when there is none.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgba p = at(x, y);
            if (p.r > 16 || p.g > 16 || p.b > 16) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    if (right < 0)
        return {-1, -1, -1, -1};
    return {left, top, right, bottom};
}

Image make_image(int width, int height, const std::function<Rgba(int x, int y)> &color) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba p = color(x, y);
            uint8_t *out = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
            out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = p.a;
        }
    return image;
}

// Member order matters: render_ shares the context of pool_environment_, which must exist first.
// Destruction in reverse order then ends the sharing context before the shared one.
GLPassContext::GLPassContext(BaseLog *log, int frame_textures, bool current)
    : pool_environment_(kPbufferSize, kPbufferSize, nullptr, log),
      render_(kPbufferSize, kPbufferSize, pool_environment_.get_context(), log),
      pool_(log, &pool_environment_),
      capacity_(frame_textures + GLTextureManager::EXTRA_TEXTURES) {
    pool_.reset(frame_textures);
    // A pool with fewer free textures than its capacity fails here, and render_ is then not
    // activated.
    ok_ = pool_.free_count() == capacity_ && (!current || render_.activate());
}

GLPassContext::~GLPassContext() {
    render_.inactivate();
    pool_.destory_textures();
}

Image read_texture(GL2DTexture *texture, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    // The caller gets these zeros when the framebuffer is incomplete, and bounding_box then finds
    // nothing.
    image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->texture_id(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return image;
}

void fill_texture(GL2DTexture *texture, const Image &image) {
    glBindTexture(GL_TEXTURE_2D, texture->texture_id());
    // Gives the texture new storage of the image's size, so one texture can be refilled with
    // another size.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Waits until the upload is done, since the texture may next be used from another context that
    // shares it.
    glFinish();
}

std::unique_ptr<VideoFrame> make_yuv_frame(BaseLog *log, AVPixelFormat format, int width, int height, int padding,
                                           const YuvAt &yuv) {
    auto wrapper = std::make_unique<VideoFrame>(log);
    AVFrame *frame = wrapper->frame();
    frame->format = format;
    frame->width = width;
    frame->height = height;
    // Rounds up so that an odd last column or row still has chroma: a width of 5 gives 3 samples.
    const int chroma_width = (width + 1) / 2, chroma_height = (height + 1) / 2;
    const bool semi_planar = format == AV_PIX_FMT_NV12;
    const int planes = semi_planar ? 2 : 3;
    for (int i = 0; i < planes; ++i) {
        const int row_bytes = i == 0 ? width : (semi_planar ? chroma_width * 2 : chroma_width);
        const int rows = i == 0 ? height : chroma_height;
        // Even line sizes keep NV12's two-byte texels whole.
        const int linesize = (row_bytes + padding + 1) & ~1;
        frame->buf[i] = av_buffer_alloc(static_cast<size_t>(linesize) * rows);
        frame->data[i] = frame->buf[i]->data;
        frame->linesize[i] = linesize;
        for (int y = 0; y < rows; ++y) {
            uint8_t *row = frame->data[i] + static_cast<size_t>(linesize) * y;
            // Garbage in the padding: bright, changing bytes.
            for (int x = row_bytes; x < linesize; ++x)
                row[x] = static_cast<uint8_t>(200 + (x * 7 + y * 13) % 56);
            for (int x = 0; x < row_bytes; ++x) {
                if (i == 0) {
                    row[x] = yuv(x, y).y;
                } else if (semi_planar) {
                    // x counts bytes here, two per chroma sample: byte 5 is the V of sample 2,
                    // whose left luma column is 4.
                    Yuv sample = yuv((x / 2) * 2, y * 2);
                    row[x] = x % 2 == 0 ? sample.u : sample.v;
                } else {
                    Yuv sample = yuv(x * 2, y * 2);
                    row[x] = i == 1 ? sample.u : sample.v;
                }
            }
        }
    }
    return wrapper;
}

Expected reference_rgb(Yuv yuv, bool bt601, bool full) {
    const double kr = bt601 ? 0.299 : 0.2126, kb = bt601 ? 0.114 : 0.0722, kg = 1 - kr - kb;
    const double ey = full ? yuv.y / 255.0 : (yuv.y - 16) / 219.0;
    const double pb = (yuv.u - 128) / (full ? 255.0 : 224.0);
    const double pr = (yuv.v - 128) / (full ? 255.0 : 224.0);
    const double r = ey + 2 * (1 - kr) * pr;
    const double b = ey + 2 * (1 - kb) * pb;
    // Solved from luma = kr * r + kg * g + kb * b while r and b are still unclamped; clamping them
    // earlier would shift g. For (145, 54, 34) in limited-range BT.709, r is about -0.07 and g
    // about 0.85, which end as 0 and 216.
    const double g = (ey - kr * r - kb * b) / kg;
    auto clamp = [](double v) { return std::fmin(255.0, std::fmax(0.0, v * 255.0)); };
    return {clamp(r), clamp(g), clamp(b)};
}

void ColorError::add(Rgba got, const Expected &want) {
    // Counts channels, not pixels, and leaves alpha out, so mean() averages over three values per
    // pixel.
    for (double d : {got.r - want.r, got.g - want.g, got.b - want.b}) {
        sum += std::fabs(d);
        worst = std::fmax(worst, std::fabs(d));
        ++count;
    }
}

std::unique_ptr<VideoFrame> make_texture_frame(BaseLog *log, GL2DTexture *texture, const Image &image) {
    auto wrapper = std::make_unique<VideoFrame>(log);
    AVFrame *frame = wrapper->frame();
    frame->format = AV_PIX_FMT_RGBA;
    frame->width = image.width;
    frame->height = image.height;
    fill_texture(texture, image);
    wrapper->set_texture(texture);
    return wrapper;
}

bool CapturingCanvas::end_render_window_buffer() {
    Image image;
    image.width = width_;
    image.height = height_;
    image.pixels.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    // Must come before the inner present, as a buffer swap may leave the back buffer's content
    // undefined.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    last_ = image.flipped();
    ++presents_;
    return inner_->end_render_window_buffer();
}

}  // namespace ZMedia::test
