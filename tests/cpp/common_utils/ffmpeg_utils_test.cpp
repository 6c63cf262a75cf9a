/*
 * Checks the FFmpeg helpers on small hand-made inputs: finding an IDR picture in a packet, reading
 * big-endian numbers, recognising start codes and freeing side data. The IDR table covers H.264
 * and HEVC, each with start codes and with four-byte lengths, and includes lengths that do not fit
 * the data.
 */
#include <vector>

#include <gtest/gtest.h>

#include "common/utils/ffmpeg_utils.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

namespace ZMedia {
namespace {

struct PacketDeleter {
    // av_packet_free wants the address of a pointer and sets it to null; here that is only the
    // local parameter.
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};

// A packet whose data is exactly `bytes` (padding zeroed beyond it).
std::unique_ptr<AVPacket, PacketDeleter> packet_of(const std::vector<uint8_t> &bytes, bool key) {
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    EXPECT_EQ(av_new_packet(packet.get(), static_cast<int>(bytes.size())), 0);
    std::copy(bytes.begin(), bytes.end(), packet->data);
    if (key)
        packet->flags |= AV_PKT_FLAG_KEY;
    return packet;
}

TEST(FFMpegUtils, IdrScan) {
    struct Case {
        const char *name;
        std::vector<uint8_t> data;
        // `key` sets the packet flag, `annexb` and `hevc` tell the scan how to read the data, and
        // `idr` is the expected answer. H.264 keeps the unit type in the low five bits, so 0x65
        // gives 5, an IDR. HEVC keeps it in the six bits above the lowest, so 0x26 gives 19, also
        // an IDR.
        bool key, annexb, hevc, idr;
    } cases[] = {
        {"start code h264 idr", {0, 0, 1, 0x65}, true, true, false, true},
        {"not a key packet", {0, 0, 1, 0x65}, false, true, false, false},
        {"start code h264 non-idr", {0, 0, 0, 1, 0x41, 0, 0, 1, 0x61}, true, true, false, false},
        {"start code after sps", {0, 0, 0, 1, 0x67, 0x42, 0, 0, 1, 0x65, 0x88}, true, true, false,
         true},
        {"start code too short", {0, 0, 1}, true, true, false, false},
        {"start code hevc idr", {0, 0, 0, 1, 0x40, 1, 0, 0, 1, 0x26, 1}, true, true, true, true},
        {"start code hevc trail", {0, 0, 1, 0x02, 1}, true, true, true, false},
        {"length hevc idr", {0, 0, 0, 2, 0x26, 0x01}, true, false, true, true},
        {"length h264 idr second", {0, 0, 0, 2, 0x06, 0x05, 0, 0, 0, 1, 0x65}, true, false, false,
         true},
        {"length h264 sei only", {0, 0, 0, 2, 0x06, 0x05}, true, false, false, false},
        // Crafted lengths: huge, wrapping, zero, and one pointing past the end.
        {"length huge", {0xff, 0xff, 0xff, 0xff, 0x06, 0, 0, 0, 1, 0x65}, true, false, false,
         false},
        {"length wraps to idr", {0xff, 0xff, 0xff, 0xfc, 0x06, 0, 0, 0, 1, 0x65}, true, false, false,
         false},
        {"length zero steps on", {0, 0, 0, 0, 0x06, 0, 0, 0, 1, 0x65}, true, false, false, false},
        {"length zero chain", {0, 0, 0, 0, 0, 0, 0, 0, 0x06, 0, 0, 0, 0, 0x65}, true, false, false,
         false},
        {"length past end", {0, 0, 0, 9, 0x06, 1, 2, 3, 4, 5}, true, false, false, false},
        {"length exactly to last header", {0, 0, 0, 1, 0x06, 0, 0, 0, 0, 0x65}, true, false, false,
         true},
        {"length too short", {0, 0, 0, 1}, true, false, false, false},
    };
    // Lengths come from the data and may lie: 9 with only six bytes left must end in false. In a
    // good packet, length 2 covers 0x06 0x05, the next length starts at offset 6 and the header at
    // 10 is 0x65.
    for (const Case &c : cases) {
        auto packet = packet_of(c.data, c.key);
        EXPECT_EQ(FFMpegUtils::is_packet_is_idr(packet.get(), c.annexb, c.hevc), c.idr) << c.name;
        // With true the helper asks for an IDR, with false the key flag alone decides, whatever
        // the data holds.
        EXPECT_EQ(FFMpegUtils::is_packet_i_or_idr(packet.get(), true, c.annexb, c.hevc), c.idr)
            << c.name;
        EXPECT_EQ(FFMpegUtils::is_packet_i_or_idr(packet.get(), false, c.annexb, c.hevc), c.key)
            << c.name;
    }
    // Zeroed, so it has the key flag but neither data nor size, and the scan has nothing it may
    // read.
    AVPacket empty {};
    empty.flags = AV_PKT_FLAG_KEY;
    EXPECT_FALSE(FFMpegUtils::is_packet_is_idr(&empty, 1, false));
}

TEST(FFMpegUtils, ByteHelpers) {
    const unsigned char be256[] = {0, 0, 1, 0};
    const unsigned char high[] = {0x80, 0, 0, 1};
    EXPECT_EQ(FFMpegUtils::bytesToInt(be256), 256);
    // The top bit lands in the sign, so the result is negative: -2147483647.
    EXPECT_EQ(FFMpegUtils::bytesToInt(high), static_cast<int>(0x80000001u));
    const unsigned char start[] = {0, 0, 1};
    const unsigned char avcc[] = {1, 0x64};
    EXPECT_TRUE(FFMpegUtils::is_annexb_type(start, 3));
    EXPECT_FALSE(FFMpegUtils::is_annexb_type(avcc, 2));
    // The bytes are a start code, but a size of 0 means that none of them may be looked at.
    EXPECT_FALSE(FFMpegUtils::is_annexb_type(start, 0));
}

TEST(FFMpegUtils, FreeSideDataReleasesEverything) {
    auto *side_data = static_cast<AVFrameSideData *>(av_mallocz(sizeof(AVFrameSideData)));
    side_data->buf = av_buffer_alloc(32);
    // Points into the buffer and is no allocation of its own, so it goes when the buffer reference
    // is released.
    side_data->data = side_data->buf->data;
    side_data->size = 32;
    av_dict_set(&side_data->metadata, "k", "v", 0);
    FFMpegUtils::free_side_data(&side_data);  // LSan reports anything left
    EXPECT_EQ(side_data, nullptr);
    // The first call left a null pointer, and a second one must accept it.
    FFMpegUtils::free_side_data(&side_data);
}

}  // namespace
}  // namespace ZMedia
