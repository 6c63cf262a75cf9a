/*
 * Opens a URL for reading through FFmpeg's avio layer, reads it in chunks up to a limit, and turns
 * error codes into text; the object owns both the context and the leftover options.
 */
#include "net_open.h"

#include <algorithm>

extern "C" {
#include <libavutil/error.h>
}

namespace ZMedia::test {

std::string error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(code, text, sizeof(text));
    return text;
}

AvioInput::AvioInput(const std::string &url, const std::vector<std::pair<std::string, std::string>> &options) {
    for (const auto &[key, value] : options) av_dict_set(&left_, key.c_str(), value.c_str(), 0);
    result_ = avio_open2(&pb_, url.c_str(), AVIO_FLAG_READ, nullptr, &left_);
}

AvioInput::~AvioInput() {
    avio_closep(&pb_);
    av_dict_free(&left_);
}

int64_t AvioInput::read_all(int64_t limit, int *last) {
    unsigned char buf[16384];
    int64_t total = 0;
    int ret = 0;
    while (pb_ && total < limit) {
        // The cap keeps the last request within the limit: with limit 20000, a full first read of
        // 16384 leaves 3616 to ask for.
        ret = avio_read(pb_, buf, static_cast<int>(std::min<int64_t>(sizeof(buf), limit - total)));
        if (ret <= 0) break;
        total += ret;
    }
    if (last) *last = ret;
    return total;
}

}  // namespace ZMedia::test
