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

TEST(UrlMask, MasksEveryUrlInFreeText) {
    struct Case {
        const char *text;
        const char *masked;
    } cases[] = {
        {"Opening 'https://u:pw@cdn.example.com/seg1.ts?token=abc' for reading",
         "Opening 'https://***@cdn.example.com/seg1.ts?***' for reading"},
        {"a http://h/x?k=1 and rtmp://u@h/app b", "a http://h/x?*** and rtmp://***@h/app b"},
        {"no url here: 10:20 a?b", "no url here: 10:20 a?b"},
        {"url at end hls+http://h/p?q", "url at end hls+http://h/p?***"},
        {"\"http://h/a?b\"\n", "\"http://h/a?***\"\n"},
        {"://h/a?b", "://h/a?***"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mask_urls_in_text(c.text), c.masked) << c.text;
}

}  // namespace
}  // namespace ZMedia
