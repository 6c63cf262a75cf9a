/*
 * Encodes small generated pictures with JpegUtils and reads them back with stb_image, so the
 * encoder is checked by a separate decoder. JPEG is compared with a tolerance and BMP byte for
 * byte. Unusable arguments and a path that cannot be opened must give false.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/utils/jpeg_utils.h"
#include "stb_image.h"

namespace ZMedia {
namespace {

struct StbFree {
    // Pixels from stb_image have to go back through its own free function, not through delete.
    void operator()(unsigned char *pixels) const { stbi_image_free(pixels); }
};
using Decoded = std::unique_ptr<unsigned char, StbFree>;

// A smooth RGBA gradient: JPEG keeps it within a small error.
std::vector<unsigned char> gradient(int width, int height, int components) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * components);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char *p = &pixels[(static_cast<size_t>(y) * width + x) * components];
            // The values stay within a byte for the sizes used: at 64x48 red ends at 40 + 63 * 2 =
            // 166 and green at 60 + 47 * 2 = 154. From a width of 109 red would wrap to 0 and the
            // sharp edge would break the tolerance.
            unsigned char rgba[4] = {static_cast<unsigned char>(40 + x * 2),
                                     static_cast<unsigned char>(60 + y * 2), 128, 255};
            for (int c = 0; c < components; ++c)
                p[c] = rgba[c];
        }
    return pixels;
}

TEST(JpegUtils, RoundTripDecodesBackToThePicture) {
    struct Case {
        int width, height, components;
    } cases[] = {{1, 1, 4}, {1, 1, 3}, {64, 48, 4}, {64, 48, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.components);
        std::vector<unsigned char> pixels = gradient(c.width, c.height, c.components);
        std::vector<unsigned char> jpeg;
        // A 1x1 picture's JPEG is far larger than width*height*components*3.
        ASSERT_TRUE(JpegUtils::pixel_to_jpeg(pixels.data(), c.width, c.height, c.components, jpeg));
        ASSERT_GT(jpeg.size(), 2u);
        // 0xff 0xd8 is the start marker of every JPEG.
        EXPECT_EQ(jpeg[0], 0xff);
        EXPECT_EQ(jpeg[1], 0xd8);
        int width = 0, height = 0, channels = 0;
        // The final 3 asks for RGB whatever the file holds, so decoded pixels are three bytes
        // apart while the source pixels are c.components apart. Alpha is not compared.
        Decoded decoded(stbi_load_from_memory(jpeg.data(), static_cast<int>(jpeg.size()), &width,
                                              &height, &channels, 3));
        ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        int worst = 0;
        for (int i = 0; i < c.width * c.height; ++i)
            for (int ch = 0; ch < 3; ++ch)
                worst = std::max(worst, std::abs(decoded.get()[i * 3 + ch] -
                                                 pixels[static_cast<size_t>(i) * c.components + ch]));
        // JPEG is lossy, so each channel may be off by up to 12 of 255.
        EXPECT_LE(worst, 12);
    }
}

TEST(JpegUtils, RefusesUnusableInput) {
    std::vector<unsigned char> pixels(16, 0);
    // Filled beforehand, so that the check below shows the refused call emptied it.
    std::vector<unsigned char> jpeg {1, 2, 3};
    EXPECT_FALSE(JpegUtils::pixel_to_jpeg(nullptr, 2, 2, 4, jpeg));
    EXPECT_TRUE(jpeg.empty());
    EXPECT_FALSE(JpegUtils::pixel_to_jpeg(pixels.data(), 0, 2, 4, jpeg));
    EXPECT_FALSE(JpegUtils::pixel_to_jpeg(pixels.data(), 2, 2, 5, jpeg));
}

TEST(JpegUtils, BmpFileReadsBackExactly) {
    // A row of 5 RGB pixels takes 15 bytes, which BMP pads to 16, so the row padding is covered
    // too.
    std::vector<unsigned char> pixels = gradient(5, 3, 3);
    std::string path = (std::filesystem::temp_directory_path() /
                        ("zm_bmp_" + std::to_string(::getpid()) + ".bmp"))
                           .string();
    ASSERT_TRUE(JpegUtils::pixel_to_bmp(path.c_str(), 5, 3, 3, pixels.data()));
    int width = 0, height = 0, channels = 0;
    Decoded decoded(stbi_load(path.c_str(), &width, &height, &channels, 3));
    // Removed before the assertion, so a failed decode leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), decoded.get()));
    EXPECT_FALSE(JpegUtils::pixel_to_bmp("/nonexistent-dir/x.bmp", 5, 3, 3, pixels.data()));
}

}  // namespace
}  // namespace ZMedia
