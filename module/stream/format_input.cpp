/*
 * Owns one FFmpeg format context from allocation to close and lets blocking calls on it be
 * interrupted. open() comes first, then find_stream_info(); FFmpeg polls on_interrupt with the
 * record's address, which must stay valid as long as the context.
 */
#include "module/stream/format_input.h"

#include "module/stream/input_stream_listeners.h"

namespace ZMedia {

FormatInput::FormatInput(InputStreamOpenInterruptCallback *interrupt_callback,
                         const std::atomic<bool> *stopped)
    : record_{{interrupt_callback}, stopped} {}

// The body runs before members are destroyed, so the record still exists for checks made while
// closing.
FormatInput::~FormatInput() { avformat_close_input(&context_); }

int FormatInput::on_interrupt(void *opaque) {
    auto *record = static_cast<InterruptRecord *>(opaque);
    // The stop flag applies for the context's whole life, the callback only until it is released.
    if (record->stopped->load())
        return 1;
    InputStreamOpenInterruptCallback *callback = record->callback.load(std::memory_order_acquire);
    return callback && callback->on_interrupt_check() ? 1 : 0;
}

int FormatInput::open(const std::string &url, const AVDictionary *options) {
    avformat_close_input(&context_);
    // Allocated here because the interrupt callback must be in place before avformat_open_input
    // starts to connect.
    context_ = avformat_alloc_context();
    if (!context_)
        return AVERROR(ENOMEM);
    context_->interrupt_callback.callback = &FormatInput::on_interrupt;
    context_->interrupt_callback.opaque = &record_;
    AVDictionary *attempt_options = nullptr;
    av_dict_copy(&attempt_options, options, 0);
    // On failure avformat_open_input frees the context and clears the pointer.
    int result = avformat_open_input(&context_, url.c_str(), nullptr, &attempt_options);
    // avformat_open_input leaves the options it did not use in the dictionary.
    av_dict_free(&attempt_options);
    return result;
}

int FormatInput::find_stream_info() {
    av_format_inject_global_side_data(context_);
    return avformat_find_stream_info(context_, nullptr);
}

void FormatInput::release_interrupt_callback() {
    record_.callback.store(nullptr, std::memory_order_release);
}

// Ignores the stop flag, and is false once the callback is released.
bool FormatInput::interrupt_requested() const {
    InputStreamOpenInterruptCallback *callback = record_.callback.load(std::memory_order_acquire);
    return callback && callback->on_interrupt_check();
}

}  // namespace ZMedia
