#pragma once

#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/dict.h>
}

namespace ZMedia::test {

// Text of an FFmpeg error code.
std::string error_text(int code);

// An AVIOContext opened for reading, closed with the object.
class AvioInput {
public:
    AvioInput(const std::string &url, const std::vector<std::pair<std::string, std::string>> &options);
    ~AvioInput();
    AvioInput(const AvioInput &) = delete;
    AvioInput &operator=(const AvioInput &) = delete;

    int result() const { return result_; }
    AVIOContext *get() const { return pb_; }
    // Options the open left unused.
    AVDictionary *left() const { return left_; }
    // Reads until end, error or limit bytes; returns the count, the last result in *last.
    int64_t read_all(int64_t limit, int *last = nullptr);

private:
    AVIOContext *pb_ = nullptr;
    AVDictionary *left_ = nullptr;
    int result_ = 0;
};

}  // namespace ZMedia::test
