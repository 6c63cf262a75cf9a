#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "test_audio_decoder.h"

namespace ZMedia::test {

// Decodes every audio stream of a file with our FFmpeg on a thread of its
// own and feeds the frames, framed by a start and an end marker, into one
// stream of the TestAudioDecoder each.
class FileFrameFeeder {
public:
    FileFrameFeeder(TestAudioDecoder *decoder, const std::string &path, int capacity = 32);
    ~FileFrameFeeder();

    int stream_count() const { return static_cast<int>(streams_.size()); }
    // The decoder stream fed by the file's n-th audio stream.
    int decoder_stream(int n) const { return streams_[n].decoder_stream; }
    int sample_rate(int n) const { return streams_[n].rate; }

    // From `seek_ms` (0: the start), frames carry `serial`.
    void start(int serial = 1, long seek_ms = 0);
    void join();
    // Samples per channel decoded so far by the n-th stream.
    long decoded_samples(int n) const { return streams_[n].samples; }
    int largest_frame(int n) const { return streams_[n].largest_frame; }

private:
    struct Stream {
        int file_index;
        int decoder_stream;
        int rate;
        std::atomic<long> samples{0};
        std::atomic<int> largest_frame{0};
        Stream(int f, int d, int r) : file_index(f), decoder_stream(d), rate(r) {}
        Stream(Stream &&o) noexcept : file_index(o.file_index), decoder_stream(o.decoder_stream), rate(o.rate) {}
    };
    void run(int serial, long seek_ms);

    TestAudioDecoder *decoder_;
    std::string path_;
    std::vector<Stream> streams_;
    std::thread thread_;
};

}  // namespace ZMedia::test
