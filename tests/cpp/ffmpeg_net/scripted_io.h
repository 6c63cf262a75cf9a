#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
}

namespace ZMedia::test {

// An AVIOContext over bytes in memory whose connection breaks at a chosen
// offset: a read that would cross it stops there, and reads from it on fail
// with the chosen error, a number of times or for ever.
class ScriptedIO {
public:
    explicit ScriptedIO(std::vector<uint8_t> data, int buffer_size = 4096, bool seekable = true);
    ~ScriptedIO();
    ScriptedIO(const ScriptedIO &) = delete;
    ScriptedIO &operator=(const ScriptedIO &) = delete;

    static constexpr int kForEver = -1;
    void fail_at(int64_t offset, int error, int times);

    AVIOContext *get() const { return pb_; }
    int failed_reads() const { return failed_reads_; }

private:
    static int read(void *opaque, uint8_t *buf, int size);
    static int64_t seek(void *opaque, int64_t offset, int whence);

    std::vector<uint8_t> data_;
    AVIOContext *pb_ = nullptr;
    int64_t pos_ = 0;
    int64_t fail_offset_ = INT64_MAX;
    int fail_error_ = 0;
    int fail_times_ = 0;
    int failed_reads_ = 0;
};

// The bytes of a file, or of a repeating pattern when path is empty.
std::vector<uint8_t> file_bytes(const std::string &path);
std::vector<uint8_t> pattern_bytes(size_t size);

// A demuxer opened on a ScriptedIO with a forced input format.
class ScriptedDemuxer {
public:
    ScriptedDemuxer(ScriptedIO &io, const char *format);
    ~ScriptedDemuxer();
    ScriptedDemuxer(const ScriptedDemuxer &) = delete;
    ScriptedDemuxer &operator=(const ScriptedDemuxer &) = delete;

    int result() const { return result_; }
    AVFormatContext *get() const { return ctx_; }
    // Reads packets until a negative result (returned) or max_packets.
    int read_until_error(int max_packets, std::vector<int64_t> *positions = nullptr);

private:
    AVFormatContext *ctx_ = nullptr;
    int result_ = 0;
};

}  // namespace ZMedia::test
