// Demuxers on a connection that breaks: they return the error instead of
// taking it for the end, never spin, and keep no table read from a failed
// connection.
#include <cstring>

#include <gtest/gtest.h>

#include "scripted_io.h"
#include "test_env.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/intreadwrite.h>
}

using namespace ZMedia::test;

namespace {

constexpr int kMaxPackets = 100000;

TEST(DemuxErrors, BrokenConnectionMidStreamReturnsTheError) {
    const struct {
        const char *file;
        const char *format;
    } inputs[] = {{"net_audio.aac", "aac"}, {"net_av.flv", "flv"}, {"net_audio.wav", "wav"}, {"net_av.mp4", "mov"},
                  {"net_hls/seg0.ts", "mpegts"}};
    for (const auto &in : inputs) {
        for (int error : {AVERROR(EIO), AVERROR_EXIT}) {
            SCOPED_TRACE(std::string(in.file) + " " + std::to_string(error));
            auto data = file_bytes(fixture(in.file));
            ASSERT_FALSE(data.empty());
            ScriptedIO io(data);
            io.fail_at(static_cast<int64_t>(data.size()) * 6 / 10, error, ScriptedIO::kForEver);
            ScriptedDemuxer demuxer(io, in.format);
            // An interrupt stays: one met while probing the file's tail ends the open.
            if (error == AVERROR_EXIT && demuxer.result() == AVERROR_EXIT) continue;
            ASSERT_EQ(demuxer.result(), 0);
            std::vector<int64_t> positions;
            int ret = demuxer.read_until_error(kMaxPackets, &positions);
            EXPECT_FALSE(positions.empty());
            EXPECT_LT(ret, 0);
            EXPECT_NE(ret, AVERROR_EOF);
            // A cut ADTS header is reported as an I/O error.
            if (error == AVERROR(EIO) || std::strcmp(in.format, "aac") != 0) {
                EXPECT_EQ(ret, error);
            }
        }
    }
}

// Errors a scan meets, each failing a number of reads: a scan that went on
// through them would find its way again once the reads come back.
constexpr int kFailingReads = 1000;
constexpr int kScanErrors[] = {AVERROR(EIO), AVERROR_EXIT, AVERROR(ETIMEDOUT)};

TEST(DemuxErrors, AacResyncStopsOnAnError) {
    for (int error : kScanErrors) {
        SCOPED_TRACE(error);
        // Garbage before the first frame makes the demuxer scan for a sync word.
        std::vector<uint8_t> data(2000, 0);
        auto aac = file_bytes(fixture("net_audio.aac"));
        data.insert(data.end(), aac.begin(), aac.end());
        ScriptedIO io(data);
        io.fail_at(500, error, kFailingReads);
        ScriptedDemuxer demuxer(io, "aac");
        EXPECT_EQ(demuxer.result(), error);
        EXPECT_LT(io.failed_reads(), 5);
    }
}

// Offset of the size field that follows the n-th tag of an FLV file.
size_t flv_previous_tag_size_offset(const std::vector<uint8_t> &flv, int n) {
    size_t at = AV_RB32(flv.data() + 5) + 4;
    for (int i = 0;; i++) {
        size_t data_size = AV_RB24(flv.data() + at + 1);
        size_t field = at + 11 + data_size;
        if (i == n) return field;
        at = field + 4;
    }
}

TEST(DemuxErrors, FlvBreakingDuringResyncReturnsTheError) {
    auto data = file_bytes(fixture("net_av.flv"));
    size_t field = flv_previous_tag_size_offset(data, 10);
    ASSERT_LT(field + 100, data.size());
    AV_WB32(data.data() + field, 0x00abcdef);  // a size that matches nothing
    for (int error : kScanErrors) {
        SCOPED_TRACE(error);
        ScriptedIO io(data);
        io.fail_at(static_cast<int64_t>(field) + 24, error, kFailingReads);
        ScriptedDemuxer demuxer(io, "flv");
        ASSERT_EQ(demuxer.result(), 0);
        std::vector<int64_t> positions;
        EXPECT_EQ(demuxer.read_until_error(kMaxPackets, &positions), error);
        EXPECT_FALSE(positions.empty());
        EXPECT_LT(io.failed_reads(), 5);
    }
}

TEST(DemuxErrors, MpegtsResyncStopsOnAnError) {
    constexpr int kPacket = 188;
    auto data = file_bytes(fixture("net_hls/seg0.ts"));
    ASSERT_GT(data.size(), 80u * kPacket);
    // Ten packets without a sync byte, the connection breaking inside them.
    std::fill(data.begin() + 60 * kPacket, data.begin() + 70 * kPacket, 0);
    for (int error : kScanErrors) {
        SCOPED_TRACE(error);
        ScriptedIO io(data);
        io.fail_at(63 * kPacket, error, ScriptedIO::kForEver);
        ScriptedDemuxer demuxer(io, "mpegts");
        ASSERT_EQ(demuxer.result(), 0);
        // A failed scan asks to be called again; that call meets the error.
        int ret = 0;
        for (int i = 0; i < kMaxPackets; i++) {
            ret = demuxer.read_until_error(kMaxPackets);
            if (ret != AVERROR(EAGAIN)) break;
        }
        EXPECT_EQ(ret, error);
        EXPECT_LT(io.failed_reads(), 5);
    }
}

TEST(DemuxErrors, WavHeaderOnABrokenConnectionFailsTheOpen) {
    auto data = file_bytes(fixture("net_audio.wav"));
    // Inside the format chunk, then inside the INFO list that follows it.
    for (int64_t at : {int64_t{16}, int64_t{30}, int64_t{44}, int64_t{76}, int64_t{88}}) {
        SCOPED_TRACE(at);
        ScriptedIO io(data);
        io.fail_at(at, AVERROR(EIO), ScriptedIO::kForEver);
        ScriptedDemuxer demuxer(io, "wav");
        EXPECT_LT(demuxer.result(), 0);
    }
}

// Offset and size of the first top-level box of the given type.
std::pair<size_t, size_t> mp4_box(const std::vector<uint8_t> &mp4, const char *type) {
    for (size_t at = 0; at + 8 <= mp4.size();) {
        size_t size = AV_RB32(mp4.data() + at);
        if (!memcmp(mp4.data() + at + 4, type, 4)) return {at, size};
        if (size < 8) break;
        at += size;
    }
    return {0, 0};
}

TEST(DemuxErrors, MovTablesFromABrokenConnectionAreNotKept) {
    auto data = file_bytes(fixture("net_av.mp4"));
    auto [moov, moov_size] = mp4_box(data, "moov");
    ASSERT_GT(moov_size, 0u);
    for (size_t part : {4u, 2u}) {
        SCOPED_TRACE(part);
        ScriptedIO io(data);
        io.fail_at(static_cast<int64_t>(moov + moov_size / part), AVERROR(EIO), ScriptedIO::kForEver);
        ScriptedDemuxer demuxer(io, "mov");
        EXPECT_EQ(demuxer.result(), AVERROR(EIO));
    }
}

TEST(DemuxErrors, MovRetriesTheSampleThatFailed) {
    auto data = file_bytes(fixture("net_av.mp4"));
    std::vector<int64_t> clean;
    {
        ScriptedIO io(data);
        ScriptedDemuxer demuxer(io, "mov");
        ASSERT_EQ(demuxer.result(), 0);
        EXPECT_EQ(demuxer.read_until_error(kMaxPackets, &clean), AVERROR_EOF);
    }
    ASSERT_GT(clean.size(), 40u);
    const int64_t failing = clean[30];
    for (size_t i = 1; i <= 30; i++) ASSERT_LT(clean[i - 1], clean[i]);

    ScriptedIO io(data);
    io.fail_at(failing, AVERROR(EIO), 1);
    ScriptedDemuxer demuxer(io, "mov");
    ASSERT_EQ(demuxer.result(), 0);
    std::vector<int64_t> seen;
    int errors = 0;
    AVPacket *pkt = av_packet_alloc();
    for (int i = 0; i < kMaxPackets; i++) {
        int ret = av_read_frame(demuxer.get(), pkt);
        if (ret == AVERROR_EOF) break;
        if (ret < 0) {
            EXPECT_EQ(ret, AVERROR(EIO));
            EXPECT_EQ(seen.size(), 30u);
            errors++;
            continue;
        }
        seen.push_back(pkt->pos);
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(seen, clean);
}

}  // namespace
