#pragma once

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "common/log/logable.h"
#include "common/model/joint_wrapper_flag.h"

namespace ZMedia {

// A pooled demuxed packet with the bookkeeping of the read that produced it.
// Shared read-only by every reader once sent.
class PacketWrapper : public Logable {
public:
    explicit PacketWrapper(BaseLog *log);
    PacketWrapper(const PacketWrapper &other);
    PacketWrapper &operator=(const PacketWrapper &) = delete;
    ~PacketWrapper() override;

    // Takes over the packet's reference (the packet is left blank); a null
    // packet makes a marker. Without a time base the previous one stays and
    // the position is -1.
    void reset(int serial, int quality_serial, int quality, JointWrapperFlag flag, int avg_fps,
               AVPacket *packet, AVRational *time_base, long start_time_us,
               AVCodecParameters *codec_parameters, float rotation);
    // Called by the pool once every reader returned the wrapper.
    void recycle();

    AVPacket *packet() const { return packet_; }
    int serial() const { return serial_; }
    int quality_serial() const { return quality_serial_; }
    int quality() const { return quality_; }
    JointWrapperFlag wrapper_flag() const { return wrapper_flag_; }
    int avg_fps() const { return avg_fps_; }
    AVRational *time_base() { return &time_base_; }
    long start_time() const { return start_time_; }
    long position() const { return position_; }
    AVCodecParameters *codec_parameters() const { return codec_parameters_; }
    float rotation() const { return rotation_; }
    long duration() const { return packet_->duration; }
    long bytes() const { return packet_->size; }

    // Milliseconds of a timestamp in `time_base`, truncated toward zero; -1
    // for AV_NOPTS_VALUE or an unusable time base.
    static long to_position_ms(int64_t timestamp, AVRational time_base);

private:
    AVPacket *packet_;
    int serial_ = 0;
    int quality_serial_ = 0;
    int quality_ = 0;
    JointWrapperFlag wrapper_flag_ = WRAPPER_FLAG_DATA;
    int avg_fps_ = 0;
    AVRational time_base_ {0, 1};
    long start_time_ = 0;
    long position_ = 0;
    AVCodecParameters *codec_parameters_ = nullptr;
    float rotation_ = 0;
};

}  // namespace ZMedia
