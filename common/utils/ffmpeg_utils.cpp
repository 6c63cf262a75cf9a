/*
 * Classifies compressed packets by their key flag and, when asked, by the NAL unit headers inside
 * them. is_packet_is_idr() checks the flag first and then picks one of two scanners, depending on
 * whether units are separated by start codes or by length prefixes. Both scanners stop at the
 * first IDR header they find.
 */
#include "common/utils/ffmpeg_utils.h"

#include <cstdint>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace ZMedia {

namespace {

constexpr unsigned H264_NAL_IDR = 5;
constexpr unsigned HEVC_NAL_IDR_W_RADL = 19;
constexpr unsigned HEVC_NAL_CRA = 21;

// Each byte is widened before its shift, so a top byte of 0x80 or more does not overflow a signed
// int.
uint32_t read_be32(const unsigned char *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The NAL unit whose header starts with `header` is an IDR picture.
bool is_idr_header(unsigned char header, bool hevc) {
    if (hevc) {
        // The HEVC type sits in bits 1 to 6: header 0x26 shifted right by one gives 19, an IDR.
        // For H.264 it is the low five bits, so 0x65 gives 5.
        unsigned type = (header >> 1) & 0x3fu;
        return type >= HEVC_NAL_IDR_W_RADL && type <= HEVC_NAL_CRA;
    }
    return (header & 0x1fu) == H264_NAL_IDR;
}

bool scan_start_codes(const unsigned char *data, size_t size, bool hevc) {
    // i is the header's index, just after 00 00 01. Four-byte start codes match too, since they
    // end in the same three bytes.
    for (size_t i = 3; i < size; ++i) {
        if (data[i - 3] == 0 && data[i - 2] == 0 && data[i - 1] == 1 &&
            is_idr_header(data[i], hevc)) {
            av_log(nullptr, AV_LOG_DEBUG, "Found IDR Packet\n");
            return true;
        }
    }
    return false;
}

// Lengths are unsigned and every step moves forward by at least the prefix,
// so a crafted length ends the walk instead of looping or reading past the end.
bool scan_length_prefixed(const unsigned char *data, size_t size, bool hevc) {
    size_t offset = 0;
    while (offset + 5 <= size) {
        if (is_idr_header(data[offset + 4], hevc))
            return true;
        // Summed in 64 bits, so a length near 4 GiB cannot wrap. With size 20 and offset 0, a
        // length of 6 gives next = 10 and the walk goes on; a length of 12 gives 16, which leaves
        // no room for a prefix and header, so it ends.
        uint64_t next = uint64_t(offset) + 4 + read_be32(data + offset);
        if (next + 5 > size)
            break;
        offset = static_cast<size_t>(next);
    }
    return false;
}

}  // namespace

void FFMpegUtils::free_side_data(AVFrameSideData **side_data) {
    if (!side_data || !*side_data)
        return;
    // The buffer and metadata go first, as av_freep() releases just the record that points to
    // them.
    av_buffer_unref(&(*side_data)->buf);
    av_dict_free(&(*side_data)->metadata);
    av_freep(side_data);
}

bool FFMpegUtils::is_annexb_type(const unsigned char *data, int size) {
    return data && size > 0 && data[0] == 0;
}

bool FFMpegUtils::is_packet_key(const AVPacket *packet) {
    return packet && (packet->flags & AV_PKT_FLAG_KEY);
}

// Values from 0x80000000 up come out negative; four 0xff bytes give -1.
int FFMpegUtils::bytesToInt(const unsigned char *p) { return static_cast<int>(read_be32(p)); }

bool FFMpegUtils::is_packet_is_idr(const AVPacket *packet, int annexb, bool hevc) {
    if (!is_packet_key(packet) || !packet->data || packet->size <= 0)
        return false;
    size_t size = static_cast<size_t>(packet->size);
    if (annexb)
        return size > 3 && scan_start_codes(packet->data, size, hevc);
    return size > 4 && scan_length_prefixed(packet->data, size, hevc);
}

bool FFMpegUtils::is_packet_i_or_idr(const AVPacket *packet, bool check_idr, bool annexb,
                                     bool hevc) {
    return check_idr ? is_packet_is_idr(packet, annexb, hevc) : is_packet_key(packet);
}

}  // namespace ZMedia
