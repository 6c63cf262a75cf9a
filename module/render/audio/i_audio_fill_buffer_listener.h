#pragma once

namespace ZMedia {

class AudioPreTransformFrameWrapper;

// What the audio device calls on its output thread when it needs audio: begin
// and process for a new block, end when the block is used up. An end-marker
// block stands for silence and ends the stream.
class IAudioFillBufferListener {
public:
    virtual ~IAudioFillBufferListener() = default;
    virtual bool on_begin_fill_audio_buffer() = 0;
    // The next block to play, or null.
    virtual AudioPreTransformFrameWrapper *on_process_fill_audio_buffer(bool non_blocking) = 0;
    virtual bool on_end_fill_audio_buffer() = 0;
};

}  // namespace ZMedia
