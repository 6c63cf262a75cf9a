#include <gtest/gtest.h>

#include "common/log/url_mask.h"

namespace ZMedia {
namespace {

TEST(UrlMask, HidesUserInfoAndQueryOnly) {
    struct Case {
        const char *url;
        const char *masked;
    } cases[] = {
        {"https://cdn.example.com/live/a.m3u8", "https://cdn.example.com/live/a.m3u8"},
        {"https://user:secret@cdn.example.com/a.mp4?token=abc&e=1",
         "https://***@cdn.example.com/a.mp4?***"},
        {"http://host/a.flv?auth=1#frag", "http://host/a.flv?***#frag"},
        {"rtmp://u@host:1935/app/stream", "rtmp://***@host:1935/app/stream"},
        {"http://host/path/with@sign", "http://host/path/with@sign"},
        {"http://a@b@host?x", "http://***@host?***"},
        {"file:///data/local/video.mp4", "file:///data/local/video.mp4"},
        {"/data/local/video.mp4", "/data/local/video.mp4"},
        {"http://host/a?", "http://host/a?***"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mask_url(c.url), c.masked) << c.url;
}

}  // namespace
}  // namespace ZMedia
