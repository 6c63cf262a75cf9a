// SEI of hardware frames: a fixture writer names each access unit in a
// user-data SEI; the hardware decoder's frames must carry what the software
// decoder gives the frame at the same index.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/bsf.h>
#include <libavutil/frame.h>
}

#include "hw_support.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

namespace vdec = standin::vdec;

// Unregistered user data begins with a 16-byte identifier. count_named uses this one to tell the
// tests' payloads from any the encoder left in the file.
const uint8_t kUuid[16] = {0x5a, 0x4d, 0x2d, 0x54, 0x45, 0x53, 0x54, 0x2d,
                           0x41, 0x55, 0x2d, 0x4e, 0x41, 0x4d, 0x45, 0x21};

bool is_hevc(const VideoPackets &media) { return media.parameters->codec_id == AV_CODEC_ID_HEVC; }

// An SEI NAL unit (start code included) holding one message.
std::vector<uint8_t> sei_nal(bool hevc, int payload_type, const std::vector<uint8_t> &payload, int declared_size) {
    std::vector<uint8_t> nal = hevc ? std::vector<uint8_t>{0, 0, 0, 1, 0x4e, 0x01}  // prefix SEI, layer 0
                                    : std::vector<uint8_t>{0, 0, 0, 1, 0x06};
    nal.push_back(static_cast<uint8_t>(payload_type));
    // Type and size are written as one byte each, which the SEI syntax allows only below 255. The
    // declared size is separate from the payload's real size so that a test can make them
    // disagree.
    nal.push_back(static_cast<uint8_t>(declared_size));
    nal.insert(nal.end(), payload.begin(), payload.end());
    // A set stop bit and zero padding close the unit. The payload goes in without emulation
    // prevention bytes, so it must not contain anything resembling a start code.
    nal.push_back(0x80);
    return nal;
}

std::vector<uint8_t> user_data(const std::string &text) {
    std::vector<uint8_t> payload(16 + text.size());
    memcpy(payload.data(), kUuid, 16);
    memcpy(payload.data() + 16, text.data(), text.size());
    return payload;
}

// `nal` points just past the start code. HEVC keeps a six-bit type above the lowest bit, with
// slices below 32: 0x4e gives 39, not a slice. H.264 uses the low five bits, with slices at 1 to
// 5: 0x65 gives 5, a slice, and 0x06 gives 6, an SEI.
bool is_vcl(bool hevc, const uint8_t *nal) {
    const int type = hevc ? (nal[0] >> 1) & 0x3f : nal[0] & 0x1f;
    return hevc ? type < 32 : type >= 1 && type <= 5;
}

// Puts `sei` right before the packet's first slice.
void insert_before_slice(AVPacket *packet, bool hevc, const std::vector<uint8_t> &sei) {
    std::vector<uint8_t> data(packet->data, packet->data + packet->size);
    // If no slice is found, the SEI goes at the end of the packet.
    size_t at = data.size();
    for (size_t i = 0; i + 3 < data.size(); ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && is_vcl(hevc, &data[i + 3])) {
            // A four-byte start code matches at its second zero, so the position steps back by
            // one. With 00 00 00 01 at offset 10, the match is at 11 and the SEI goes in at 10,
            // leaving the slice's start code whole.
            at = (i > 0 && data[i - 1] == 0) ? i - 1 : i;
            break;
        }
    }
    data.insert(data.begin() + static_cast<ptrdiff_t>(at), sei.begin(), sei.end());
    AVPacket *rewritten = av_packet_alloc();
    av_new_packet(rewritten, static_cast<int>(data.size()));
    memcpy(rewritten->data, data.data(), data.size());
    // Timestamps and flags have to be copied before the old packet is unreferenced. Moving the
    // result back into the same AVPacket keeps the pointers in the caller's packet list valid.
    av_packet_copy_props(rewritten, packet);
    av_packet_unref(packet);
    av_packet_move_ref(packet, rewritten);
    av_packet_free(&rewritten);
}

// The file as an Annex B stream with B frames: in-band parameter sets, no
// extradata, the container's timestamps kept.
VideoPackets annexb_stream(const std::string &name) {
    VideoPackets media(fixture(name));
    // The filter replaces length prefixes with start codes and puts the parameter sets from the
    // extradata into the stream.
    const AVBitStreamFilter *filter = av_bsf_get_by_name(is_hevc(media) ? "hevc_mp4toannexb" : "h264_mp4toannexb");
    AVBSFContext *bsf = nullptr;
    av_bsf_alloc(filter, &bsf);
    avcodec_parameters_copy(bsf->par_in, media.parameters);
    bsf->time_base_in = media.time_base;
    EXPECT_EQ(av_bsf_init(bsf), 0);
    // Sending takes the packet's contents and leaves it blank, so the same AVPacket can receive
    // the output. This relies on one packet out for each packet in.
    for (AVPacket *&packet : media.packets) {
        EXPECT_EQ(av_bsf_send_packet(bsf, packet), 0);
        EXPECT_EQ(av_bsf_receive_packet(bsf, packet), 0);
    }
    av_bsf_free(&bsf);
    // The filter worked on its own copy of the parameters. Dropping the extradata here makes the
    // decoders rely on the in-band parameter sets; pointer and size must be cleared together.
    av_freep(&media.parameters->extradata);
    media.parameters->extradata_size = 0;
    return media;
}

// The user-data payloads of every frame, in output order.
using Payloads = std::vector<std::vector<std::string>>;

// The bytes are copied with an explicit size because they are binary and the frame may not outlive
// the callback. A frame without user data gives an empty list, so indexes still line up with
// frames.
std::vector<std::string> frame_payloads(const AVFrame *frame) {
    std::vector<std::string> payloads;
    for (int i = 0; i < frame->nb_side_data; ++i) {
        const AVFrameSideData *sd = frame->side_data[i];
        if (sd->type == AV_FRAME_DATA_SEI_UNREGISTERED)
            payloads.emplace_back(reinterpret_cast<const char *>(sd->data), sd->size);
    }
    return payloads;
}

Payloads software_payloads(const VideoPackets &media) {
    Payloads payloads;
    decode_in_software(media, [&](const AVFrame *frame) { payloads.push_back(frame_payloads(frame)); });
    return payloads;
}

// The image is declared before the decoder so that its window outlives the decoder using it.
// AVERROR_EOF is the good result here: the decoder was drained to its end.
Payloads hardware_payloads(const VideoPackets &media) {
    Payloads payloads;
    TestImage image;
    HwDecoder decoder(media, image.window());
    EXPECT_EQ(decoder.open_result(), 0);
    EXPECT_EQ(decoder.decode(media, [&](AVFrame *frame) { payloads.push_back(frame_payloads(frame)); }), AVERROR_EOF);
    return payloads;
}

// Counts payloads, not frames. One shorter than 16 bytes compares unequal and is not counted.
size_t count_named(const Payloads &payloads) {
    size_t named = 0;
    for (const auto &frame : payloads)
        for (const std::string &payload : frame) named += payload.compare(0, 16, std::string(kUuid, kUuid + 16)) == 0;
    return named;
}

class OhSeiTest : public testing::TestWithParam<const char *> {
protected:
    void SetUp() override { vdec::reset(); }
    void TearDown() override {
        // hardware_payloads destroys its decoder before returning, so by now nothing may be alive
        // or held.
        EXPECT_EQ(vdec::ledger().live_decoders, 0);
        EXPECT_EQ(vdec::ledger().outputs_held, 0);
    }
};

// B frames make output order differ from packet order, so the expected names come from software
// decoding, not from the packet index. The declared size is honest: "AU 12" takes 16 + 3 + 2 = 21
// bytes.
TEST_P(OhSeiTest, EachFrameCarriesThePayloadOfItsAccessUnit) {
    VideoPackets media = annexb_stream(GetParam());
    for (size_t i = 0; i < media.packets.size(); ++i)
        insert_before_slice(media.packets[i], is_hevc(media),
                            sei_nal(is_hevc(media), 5, user_data("AU " + std::to_string(i)), 16 + 3 + std::to_string(i).size()));
    const Payloads expected = software_payloads(media);
    // Without this check, two decoders that both lost every payload would compare equal.
    ASSERT_EQ(count_named(expected), media.packets.size());
    EXPECT_EQ(hardware_payloads(media), expected);
}

// Unit 3 carries 20 payload bytes, the identifier and "AU 3", but declares 200. Its picture must
// still come out, so the frame count matches software while exactly one name is missing.
TEST_P(OhSeiTest, ABrokenSeiStillDecodesWithoutItsPayload) {
    VideoPackets media = annexb_stream(GetParam());
    const size_t broken = 3;
    for (size_t i = 0; i < media.packets.size(); ++i) {
        const std::vector<uint8_t> payload = user_data("AU " + std::to_string(i));
        // Packet 3's message claims more bytes than its unit holds.
        const int declared = i == broken ? 200 : static_cast<int>(payload.size());
        insert_before_slice(media.packets[i], is_hevc(media), sei_nal(is_hevc(media), 5, payload, declared));
    }
    const Payloads hardware = hardware_payloads(media);
    EXPECT_EQ(hardware.size(), software_pictures(media).size());
    EXPECT_EQ(count_named(hardware), media.packets.size() - 1);
}

// Payload type 19 is film grain characteristics, and its declared size of 2 is correct. Only the
// number of frames is compared.
TEST_P(OhSeiTest, FilmGrainWithoutParameterSetsDoesNotCrash) {
    VideoPackets media = annexb_stream(GetParam());
    // Grain model 0, no component models, repetition period 0.
    const std::vector<uint8_t> grain = {0x00, 0x04};
    for (AVPacket *packet : media.packets)
        insert_before_slice(packet, is_hevc(media), sei_nal(is_hevc(media), 19, grain, 2));
    const Payloads hardware = hardware_payloads(media);
    EXPECT_EQ(hardware.size(), software_pictures(media).size());
}

// Test names cannot contain the dot of a file name, so each file maps to its codec's name.
INSTANTIATE_TEST_SUITE_P(Codecs, OhSeiTest, testing::Values("codec_ibp.mp4", "hw_hevc_ibp.mp4"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param).find("hevc") != std::string::npos ? "hevc" : "h264";
                         });

}  // namespace
}  // namespace ZMedia::test
