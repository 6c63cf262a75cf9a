#pragma once

namespace ZMedia {

// Where a component that does not report directly sends its reports.
class IChildDecoderComponentListener {
public:
    virtual ~IChildDecoderComponentListener() = default;
    virtual void on_decode_cache_size_decrease(int decoder_type, int node_count, long packet_size, int serial,
                                               long quality_serial) = 0;
    virtual void on_open_codec_error(int decoder_type) = 0;
};

}  // namespace ZMedia
