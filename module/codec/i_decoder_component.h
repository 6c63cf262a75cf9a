#pragma once

namespace ZMedia {

class PacketWrapper;

// One stream's decoder.
class IDecoderComponent {
public:
    virtual ~IDecoderComponent() = default;
    virtual bool start() = 0;
    virtual bool pause() = 0;
    virtual bool resume() = 0;
    virtual bool stop() = 0;
    virtual bool seek(int serial, long position_ms, bool accurate) = 0;
    virtual bool switch_quality(long position_ms, int quality_serial) = 0;
    virtual int decoder_type() = 0;
    virtual bool downgrade_quality() = 0;
    virtual bool upgrade_quality() = 0;
    virtual bool downgrade_decoder() = 0;
    // Runs on the decode thread just before each packet goes to the codec.
    virtual void before_send_packet(PacketWrapper *packet, bool replayed) {}
};

}  // namespace ZMedia
