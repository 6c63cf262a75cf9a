#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace ZMedia {

class FFMpegUtils {
public:
    // Frees a side-data record with its buffer and metadata; nulls the pointer.
    static void free_side_data(AVFrameSideData **side_data);
    // Data that begins with a start code.
    static bool is_annexb_type(const unsigned char *data, int size);
    static bool is_packet_key(const AVPacket *packet);
    // The 4 bytes at p as a big-endian 32-bit integer.
    static int bytesToInt(const unsigned char *p);
    // A key packet holding an IDR picture: H.264 type 5, HEVC types 19 to 21.
    // annexb: start-code data, otherwise 4-byte length prefixes.
    static bool is_packet_is_idr(const AVPacket *packet, int annexb, bool hevc);
    static bool is_packet_i_or_idr(const AVPacket *packet, bool check_idr, bool annexb, bool hevc);
};

}  // namespace ZMedia
