#pragma once

#include <string>

#include "common/model/url_type.h"

namespace ZMedia {

class InputStream;

// Asked during a blocking open whether the owner gave up waiting.
class InputStreamOpenInterruptCallback {
public:
    virtual ~InputStreamOpenInterruptCallback() = default;
    virtual bool on_interrupt_check() = 0;
};

// Told when a live input has reconnected; returns the serial its packets carry from then on.
class IInputStreamReopenListener {
public:
    virtual ~IInputStreamReopenListener() = default;
    virtual int on_stream_reopen(bool raise) = 0;
};

// Asked by an input that passed the position of a pending seamless quality switch;
// true means the input has been replaced and ends its demux thread.
class ISwitchQualityPositionReachedListener {
public:
    virtual ~ISwitchQualityPositionReachedListener() = default;
    virtual bool on_switch_quality_seamless_with_gop_unaligned_position_reached(
        InputStream *input, const std::string &user_type, URLType url_type, long position,
        int quality_serial) = 0;
    virtual bool on_switch_quality_seamless_with_gop_aligning_position_reached(
        InputStream *input, std::string &user_type, URLType url_type, int, int, int, long position,
        int quality_serial) = 0;
    // The input ended with the switch still ahead of it.
    virtual void on_switch_quality_position_unreachable(InputStream *input, const std::string &user_type,
                                                        URLType url_type, int quality_serial) = 0;
};

}  // namespace ZMedia
