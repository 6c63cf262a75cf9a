#pragma once

namespace ZMedia {

class JointIndex;
class PacketWrapper;
class SubInputStreamInfo;
template <typename T>
class WrapperReader;

// What decoder components see of the composite: its elementary streams and
// packet-queue readers by stream key.
class IInputStreamCompositeOperation {
public:
    virtual ~IInputStreamCompositeOperation() = default;
    virtual int get_sub_input_stream_count() = 0;
    virtual SubInputStreamInfo *get_sub_input_stream_info(int index) = 0;
    // Null when no queue has exactly this key.
    virtual WrapperReader<PacketWrapper> *create_packet_queue_reader(JointIndex *key) = 0;
    virtual bool recycle_packet_queue_reader(JointIndex *key, WrapperReader<PacketWrapper> *reader) = 0;
};

}  // namespace ZMedia
