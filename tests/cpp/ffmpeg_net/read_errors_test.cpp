// A failed read is recorded, not taken for the end of the stream: scripted
// AVIOContexts against the I/O-context rules.
#include <gtest/gtest.h>

#include "net_open.h"
#include "scripted_io.h"
#include "test_env.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

using namespace ZMedia::test;

namespace {

// Both the context's buffer size and the unit of the offsets below, so that scripted failures fall
// exactly on a refill boundary.
constexpr int kBuffer = 1024;

TEST(ReadErrors, FailedRefillIsNotEndOfFile) {
    // The errors differ in two ways. EIO and ECONNABORTED are cleared by the next good refill,
    // while ETIMEDOUT and AVERROR_EXIT stay in the context. While failing, avio_ferror reports EIO
    // and AVERROR_EXIT but gives 0 for the other two.
    const struct {
        const char *name;
        int error;
        int kept_after_good_read;  // what error holds once data came again
        int reported;              // by avio_ferror while failing
    } cases[] = {
        {"EIO", AVERROR(EIO), 0, AVERROR(EIO)},
        {"ECONNABORTED", AVERROR(ECONNABORTED), 0, 0},
        {"ETIMEDOUT", AVERROR(ETIMEDOUT), AVERROR(ETIMEDOUT), 0},
        {"EXIT", AVERROR_EXIT, AVERROR_EXIT, AVERROR_EXIT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedIO io(pattern_bytes(8 * kBuffer), kBuffer);
        io.fail_at(kBuffer, c.error, 1);
        unsigned char buf[kBuffer];
        // Empties the buffer exactly, so the next read has to refill at offset 1024, where the
        // single scripted failure waits.
        ASSERT_EQ(avio_read(io.get(), buf, kBuffer), kBuffer);
        EXPECT_EQ(avio_read(io.get(), buf, 100), c.error);
        EXPECT_EQ(avio_feof(io.get()), 0);
        EXPECT_EQ(io.get()->error, c.error);
        EXPECT_EQ(avio_ferror(io.get()), c.reported);
        ASSERT_EQ(avio_read(io.get(), buf, 100), 100);
        // The byte at offset 1024 is 1024 % 251 = 20, which shows that the failed read neither
        // skipped nor lost data.
        EXPECT_EQ(buf[0], kBuffer % 251);
        EXPECT_EQ(io.get()->error, c.kept_after_good_read);
        EXPECT_EQ(avio_feof(io.get()), 0);
    }
    EXPECT_EQ(avio_ferror(nullptr), 0);
}

TEST(ReadErrors, DirectReadKeepsTheErrorWithoutEndOfFile) {
    ScriptedIO io(pattern_bytes(16 * kBuffer), kBuffer);
    // The first direct read ends at offset 4096, so the second meets the failure with no bytes in
    // hand and returns the error itself.
    io.fail_at(4 * kBuffer, AVERROR(EIO), 1);
    std::vector<unsigned char> buf(4 * kBuffer);
    // Larger than the buffer: read straight into the caller's memory.
    ASSERT_EQ(avio_read(io.get(), buf.data(), 4 * kBuffer), 4 * kBuffer);
    EXPECT_EQ(avio_read(io.get(), buf.data(), 4 * kBuffer), AVERROR(EIO));
    EXPECT_EQ(avio_feof(io.get()), 0);
    ASSERT_EQ(avio_read(io.get(), buf.data(), 4 * kBuffer), 4 * kBuffer);
    EXPECT_EQ(buf[0], (4 * kBuffer) % 251);
    // Only a refill through the buffer says the connection works again.
    EXPECT_EQ(io.get()->error, AVERROR(EIO));
    // Two good reads of 4096 bytes put the position at 8192, where the pattern holds 8192 % 251 =
    // 160. Reading one byte goes through the buffer, and that refill clears the error.
    ASSERT_EQ(avio_r8(io.get()), (8 * kBuffer) % 251);
    EXPECT_EQ(io.get()->error, 0);
}

TEST(ReadErrors, ForwardSeekByReadingEndsOnAFailingConnection) {
    // The number of failed reads is what tells an immediate stop from retries: 1 means the skip
    // did not try again, 3 means it retried before giving up. With two failures the data returns
    // in time, and the skip lands on 1024 + 4096 = 5120.
    const struct {
        const char *name;
        int error;
        int by_outer;
        int times;
        bool pending;   // a failed read before the seek
        int64_t expect; // result of the skip
        int failed_reads;
    } cases[] = {
        {"EIO with reconnect_by_outer: at once", AVERROR(EIO), 1, ScriptedIO::kForEver, false, AVERROR(EIO), 1},
        {"pending EIO with reconnect_by_outer", AVERROR(EIO), 1, ScriptedIO::kForEver, true, AVERROR(EIO), 1},
        {"EIO without: data comes back", AVERROR(EIO), 0, 2, false, 5 * kBuffer, 2},
        {"EIO without: gives up", AVERROR(EIO), 0, ScriptedIO::kForEver, false, AVERROR(EIO), 3},
        {"ETIMEDOUT with reconnect_by_outer: gives up", AVERROR(ETIMEDOUT), 1, ScriptedIO::kForEver, false,
         AVERROR(ETIMEDOUT), 3},
        {"interrupted", AVERROR_EXIT, 0, ScriptedIO::kForEver, false, AVERROR_EXIT, 1},
        {"interrupted before", AVERROR_EXIT, 0, ScriptedIO::kForEver, true, AVERROR_EXIT, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Not seekable: a forward seek reads its way there.
        ScriptedIO io(pattern_bytes(16 * kBuffer), kBuffer, false);
        io.get()->reconnect_by_outer = c.by_outer;
        io.fail_at(kBuffer, c.error, c.times);
        unsigned char buf[kBuffer];
        ASSERT_EQ(avio_read(io.get(), buf, kBuffer), kBuffer);
        if (c.pending) {
            // Leaves the error in the context before the skip starts. This read already counts as
            // one failure, so an expected total of 1 means the skip itself never touched the
            // connection.
            ASSERT_EQ(avio_read(io.get(), buf, 1), c.error);
        }
        EXPECT_EQ(avio_skip(io.get(), 4 * kBuffer), c.expect);
        EXPECT_EQ(io.failed_reads(), c.failed_reads);
        if (c.expect >= 0) {
            // Checks the data as well as the reported position: offset 5120 holds 5120 % 251 =
            // 100.
            EXPECT_EQ(avio_r8(io.get()), (5 * kBuffer) % 251);
        }
    }
}

TEST(ReadErrors, OpenOptionsReachTheIOContext) {
    const std::string file = fixture("net_av.mp4");
    {
        // A recognised option is taken out of the dictionary and an unknown one stays, which is
        // how a caller notices an option that nobody used.
        AvioInput input(file, {{"reconnect_by_outer", "1"}, {"other", "x"}});
        ASSERT_GE(input.result(), 0);
        EXPECT_EQ(input.get()->reconnect_by_outer, 1);
        EXPECT_EQ(av_dict_get(input.left(), "reconnect_by_outer", nullptr, 0), nullptr);
        EXPECT_NE(av_dict_get(input.left(), "other", nullptr, 0), nullptr);
    }
    // A bad value fails the open and leaves nothing behind, protocol lists
    // included (the leak checker of the sanitizer build sees the rest).
    for (const auto &lists : {std::vector<std::pair<std::string, std::string>>{},
                              std::vector<std::pair<std::string, std::string>>{
                                  {"protocol_whitelist", "file,http"}, {"protocol_blacklist", "rtmp"}}}) {
        auto options = lists;
        // The text is not a number, so setting the option fails. It is added after the protocol
        // lists so that the second round has those lists in play too.
        options.emplace_back("reconnect_by_outer", "perhaps");
        AvioInput input(file, options);
        EXPECT_LT(input.result(), 0);
        EXPECT_EQ(input.get(), nullptr);
    }
    AVFormatContext *ctx = nullptr;
    AVDictionary *options = nullptr;
    // The same option given to the demuxer has to travel through avformat_open_input to the I/O
    // context it opens, and be consumed on the way.
    av_dict_set(&options, "reconnect_by_outer", "1", 0);
    ASSERT_EQ(avformat_open_input(&ctx, file.c_str(), nullptr, &options), 0);
    // Has to be read before the close below, which frees the I/O context along with the demuxer.
    EXPECT_EQ(ctx->pb->reconnect_by_outer, 1);
    EXPECT_EQ(av_dict_get(options, "reconnect_by_outer", nullptr, 0), nullptr);
    avformat_close_input(&ctx);
    av_dict_free(&options);
}

}  // namespace
