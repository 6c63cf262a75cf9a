/*
 * Wraps an FFmpeg packet with the serials, timing and codec parameters that travel with it. reset
 * moves a packet in and computes its position in milliseconds, and recycle drops the payload so
 * the wrapper can be filled again. packet_ is allocated once per wrapper and freed in the
 * destructor; in between it is emptied, not replaced.
 */
#include "common/model/packet_wrapper.h"

#include <new>

extern "C" {
#include <libavutil/mathematics.h>
}

namespace ZMedia {

namespace {

// Throws rather than return null, so the other methods use packet_ unchecked.
AVPacket *alloc_packet() {
    AVPacket *packet = av_packet_alloc();
    if (!packet)
        throw std::bad_alloc();
    return packet;
}

}  // namespace

PacketWrapper::PacketWrapper(BaseLog *log) : Logable(log), packet_(alloc_packet()) {}

PacketWrapper::PacketWrapper(const PacketWrapper &other)
    : Logable(other), packet_(alloc_packet()), serial_(other.serial_),
      quality_serial_(other.quality_serial_), quality_(other.quality_),
      wrapper_flag_(other.wrapper_flag_), avg_fps_(other.avg_fps_), time_base_(other.time_base_),
      start_time_(other.start_time_), position_(other.position_), rotation_(other.rotation_) {
    // Takes a reference to a reference-counted buffer instead of copying its bytes; a source
    // without data or side data leaves the new packet blank.
    if (other.packet_->data || other.packet_->side_data_elems)
        av_packet_ref(packet_, other.packet_);
    if (other.wrapper_flag_ == WRAPPER_FLAG_DATA && other.codec_parameters_) {
        codec_parameters_ = avcodec_parameters_alloc();
        if (codec_parameters_)
            avcodec_parameters_copy(codec_parameters_, other.codec_parameters_);
    }
}

PacketWrapper::~PacketWrapper() {
    av_packet_free(&packet_);
    avcodec_parameters_free(&codec_parameters_);
}

// A timestamp of 90000 with a time base of 1/90000 gives 90000 * 1000 / 90000 = 1000 ms; a missing
// timestamp or an unusable time base gives -1.
long PacketWrapper::to_position_ms(int64_t timestamp, AVRational time_base) {
    if (timestamp == AV_NOPTS_VALUE || time_base.num <= 0 || time_base.den <= 0)
        return -1;
    // Exact integer rescale: a huge timestamp cannot overflow into garbage.
    int64_t ms = av_rescale_rnd(timestamp, static_cast<int64_t>(time_base.num) * 1000,
                                time_base.den, AV_ROUND_ZERO);
    // av_rescale_rnd reports a result that does not fit as INT64_MIN.
    return ms == INT64_MIN ? -1 : static_cast<long>(ms);
}

void PacketWrapper::reset(int serial, int quality_serial, int quality, JointWrapperFlag flag,
                          int avg_fps, AVPacket *packet, AVRational *time_base,
                          long start_time_us, AVCodecParameters *codec_parameters,
                          float rotation) {
    serial_ = serial;
    quality_serial_ = quality_serial;
    quality_ = quality;
    wrapper_flag_ = flag;
    avg_fps_ = avg_fps;
    rotation_ = rotation;

    // Existing storage is reused; a null argument frees the old parameters so they cannot be taken
    // for the new packet's.
    if (codec_parameters) {
        if (!codec_parameters_)
            codec_parameters_ = avcodec_parameters_alloc();
        if (codec_parameters_)
            avcodec_parameters_copy(codec_parameters_, codec_parameters);
    } else {
        avcodec_parameters_free(&codec_parameters_);
    }

    // Without a time base the earlier one is kept, but the position becomes -1 below.
    if (time_base)
        time_base_ = *time_base;
    // A start below zero is kept (a stream may start before zero, as across a
    // timestamp wrap): positions less the start then still run from zero.
    start_time_ = start_time_us == AV_NOPTS_VALUE ? 0 : start_time_us / 1000;

    if (packet) {
        // av_packet_move_ref overwrites its target without releasing it, so the old payload must
        // go first.
        av_packet_unref(packet_);
        // Leaves the caller's packet blank but still the caller's to free.
        av_packet_move_ref(packet_, packet);
        if (!time_base) {
            position_ = -1;
        } else {
            // Raw H.264/HEVC streams deliver packets without pts: fall back to dts.
            int64_t timestamp = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
            position_ = to_position_ms(timestamp, *time_base);
        }
    } else {
        av_packet_unref(packet_);
        packet_->data = nullptr;
        packet_->size = 0;
        position_ = -1;
    }
}

// Serials, position and codec parameters stay until the next reset.
void PacketWrapper::recycle() { av_packet_unref(packet_); }

}  // namespace ZMedia
