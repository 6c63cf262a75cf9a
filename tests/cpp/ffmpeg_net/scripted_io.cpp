/*
 * Serves bytes from memory to FFmpeg through custom read and seek callbacks, and runs a demuxer on
 * top of them. FFmpeg hands the object back to the callbacks as the opaque pointer, and both work
 * on one shared position. The demuxer borrows the I/O context, so the ScriptedIO must outlive it.
 */
#include "scripted_io.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavutil/mem.h>
}

namespace ZMedia::test {

ScriptedIO::ScriptedIO(std::vector<uint8_t> data, int buffer_size, bool seekable) : data_(std::move(data)) {
    auto *buffer = static_cast<unsigned char *>(av_malloc(buffer_size));
    // The context keeps this object's address, so the object must stay where it is. A null seek
    // callback makes the stream unseekable.
    pb_ = avio_alloc_context(buffer, buffer_size, 0, this, &ScriptedIO::read, nullptr,
                             seekable ? &ScriptedIO::seek : nullptr);
}

ScriptedIO::~ScriptedIO() {
    // avio_context_free does not free the buffer. It is released through the context because
    // FFmpeg may have replaced the one allocated in the constructor.
    if (pb_) av_freep(&pb_->buffer);
    avio_context_free(&pb_);
}

void ScriptedIO::fail_at(int64_t offset, int error, int times) {
    fail_offset_ = offset;
    fail_error_ = error;
    fail_times_ = times;
}

int ScriptedIO::read(void *opaque, uint8_t *buf, int size) {
    auto *self = static_cast<ScriptedIO *>(opaque);
    if (self->fail_times_ != 0 && self->pos_ >= self->fail_offset_) {
        // The for-ever value is negative and is never counted down. Once a positive count reaches
        // zero, reading resumes from the same position.
        if (self->fail_times_ > 0) self->fail_times_--;
        self->failed_reads_++;
        return self->fail_error_;
    }
    int64_t end = static_cast<int64_t>(self->data_.size());
    // While a failure is pending, a read stops short of it: at position 1000 with the failure at
    // 1024, a request for 4096 yields 24 bytes and the next call fails.
    if (self->fail_times_ != 0) end = std::min(end, self->fail_offset_);
    int n = static_cast<int>(std::min<int64_t>(size, end - self->pos_));
    if (n <= 0) return AVERROR_EOF;
    memcpy(buf, self->data_.data() + self->pos_, n);
    self->pos_ += n;
    return n;
}

int64_t ScriptedIO::seek(void *opaque, int64_t offset, int whence) {
    auto *self = static_cast<ScriptedIO *>(opaque);
    int64_t size = static_cast<int64_t>(self->data_.size());
    // AVSEEK_FORCE is a flag added to the mode, so it is masked off first. A size query answers
    // without moving the position.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return size;
    case SEEK_SET: break;
    case SEEK_CUR: offset += self->pos_; break;
    case SEEK_END: offset += size; break;
    default: return AVERROR(EINVAL);
    }
    if (offset < 0 || offset > size) return AVERROR(EINVAL);
    self->pos_ = offset;
    return offset;
}

std::vector<uint8_t> file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> pattern_bytes(size_t size) {
    std::vector<uint8_t> out(size);
    // 251 is prime, so the pattern does not line up with power-of-two buffers and a misplaced read
    // shows in its first byte.
    for (size_t i = 0; i < size; i++) out[i] = static_cast<uint8_t>(i % 251);
    return out;
}

ScriptedDemuxer::ScriptedDemuxer(ScriptedIO &io, const char *format) {
    ctx_ = avformat_alloc_context();
    ctx_->pb = io.get();
    ctx_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure FFmpeg frees the context and sets the pointer to null, which the closing call in
    // the destructor accepts.
    result_ = avformat_open_input(&ctx_, nullptr, av_find_input_format(format), nullptr);
}

ScriptedDemuxer::~ScriptedDemuxer() { avformat_close_input(&ctx_); }

// Returns 0 if max_packets arrive without an error, so a negative result means reading stopped
// early.
int ScriptedDemuxer::read_until_error(int max_packets, std::vector<int64_t> *positions) {
    AVPacket *pkt = av_packet_alloc();
    int ret = 0;
    for (int i = 0; i < max_packets; i++) {
        ret = av_read_frame(ctx_, pkt);
        if (ret < 0) break;
        if (positions) positions->push_back(pkt->pos);
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    return ret;
}

}  // namespace ZMedia::test
