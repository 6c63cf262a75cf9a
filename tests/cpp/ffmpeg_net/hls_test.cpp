// The HLS demuxer against the scripted server: failed segments retried in
// order or skipped, the retry pause interruptible, cut playlists, and which
// connections raise protocol events.
#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "event_recorder.h"
#include "net_open.h"
#include "scripted_server.h"
#include "test_env.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

using namespace ZMedia::test;
using Clock = std::chrono::steady_clock;

namespace {

// FFmpeg polls this during blocking work, and a nonzero result makes it give up with AVERROR_EXIT.
// The flag is atomic because another thread sets it.
int interrupt_when_set(void *opaque) { return static_cast<std::atomic<bool> *>(opaque)->load() ? 1 : 0; }

class HlsInput {
public:
    HlsInput(const std::string &url, const std::vector<std::pair<std::string, std::string>> &options,
             std::atomic<bool> *interrupt = nullptr) {
        // Allocated by hand so that the interrupt callback is already in place while the input
        // opens. A failed open frees the context and nulls ctx_, which the destructor's close
        // accepts.
        ctx_ = avformat_alloc_context();
        if (interrupt) ctx_->interrupt_callback = {interrupt_when_set, interrupt};
        AVDictionary *dict = nullptr;
        for (const auto &[key, value] : options) av_dict_set(&dict, key.c_str(), value.c_str(), 0);
        result_ = avformat_open_input(&ctx_, url.c_str(), nullptr, &dict);
        // After the open the dictionary holds the options nobody consumed, and it still belongs to
        // the caller.
        av_dict_free(&dict);
    }
    ~HlsInput() { avformat_close_input(&ctx_); }

    int result() const { return result_; }
    AVFormatContext *get() const { return ctx_; }

    // Reads to the end (an end of file is retried twice, as a caller that
    // knows the stream goes on would); returns the last result.
    int read_all(double *last_pts_seconds) {
        AVPacket *pkt = av_packet_alloc();
        int ret = 0, ends = 0;
        *last_pts_seconds = 0;
        // The third end of file in a row stops the loop, and a packet in between resets the count.
        // Other errors stop it at once, so an interrupt comes back as AVERROR_EXIT without another
        // read.
        for (int i = 0; i < 100000 && ends <= 2; i++) {
            ret = av_read_frame(ctx_, pkt);
            if (ret == AVERROR_EOF) {
                ends++;
                continue;
            }
            if (ret < 0) break;
            ends = 0;
            // Keeps the largest timestamp in seconds, not the latest: packets of several streams
            // interleave and need not come in pts order. Packets without a pts are left out.
            if (pkt->pts != AV_NOPTS_VALUE)
                *last_pts_seconds =
                    std::max(*last_pts_seconds, pkt->pts * av_q2d(ctx_->streams[pkt->stream_index]->time_base));
            av_packet_unref(pkt);
        }
        av_packet_free(&pkt);
        return ret;
    }

private:
    AVFormatContext *ctx_ = nullptr;
    int result_ = 0;
};

// The path must match exactly, query included, so "/seg1.ts" does not count "/seg1.ts?r=full".
std::vector<LoggedRequest> requests_for(const ScriptedServer &server, const std::string &path) {
    std::vector<LoggedRequest> out;
    for (const auto &r : server.requests())
        if (r.path == path) out.push_back(r);
    return out;
}

// Attempts at a segment: requests less than half a second apart count as one
// (a failed keep-alive request is repeated at once on a new connection).
struct Attempt {
    double time;
    int status;  // of its last request
};

std::vector<Attempt> attempts_for(const ScriptedServer &server, const std::string &path) {
    std::vector<Attempt> out;
    // The half second is measured from the first request of an attempt, as only the status is
    // updated by later ones. Requests at 0.0, 0.1 and 1.1 s give two attempts, at 0.0 and 1.1.
    for (const auto &r : requests_for(server, path)) {
        if (!out.empty() && r.time - out.back().time < 0.5) {
            out.back().status = r.status;
        } else {
            out.push_back({r.time, r.status});
        }
    }
    return out;
}

ScriptedServer::Options hls_root() { return {fixture("net_hls"), "", ""}; }

// One connection for segments: the prefetch of the next segment would add
// requests of its own.
const std::pair<std::string, std::string> kNoPrefetch{"http_multiple", "0"};

TEST(Hls, FailedSegmentIsRetriedInOrderAfterPauses) {
    // Four refusals: the first attempt asks twice.
    ScriptedServer server(R"({"/seg1.ts": {"fail": [4, 404]}})", hls_root());
    ASSERT_FALSE(server.url().empty());
    HlsInput input(server.url() + "/index.m3u8", {{"reload_order", "1"}, {"max_reload", "3"}, kNoPrefetch});
    ASSERT_EQ(input.result(), 0) << error_text(input.result());
    double last_pts = 0;
    EXPECT_EQ(input.read_all(&last_pts), AVERROR_EOF);
    EXPECT_GT(last_pts, 3.5);  // every segment played

    auto seg1 = attempts_for(server, "/seg1.ts");
    // Five requests make four attempts: 404 and 404 at once, then 404, 404 and 200, each after a
    // pause. The three repeats are just what max_reload allows.
    ASSERT_EQ(seg1.size(), 4u);
    for (int i = 0; i < 3; i++) EXPECT_EQ(seg1[i].status, 404);
    EXPECT_EQ(seg1[3].status, 200);
    for (int i = 1; i < 4; i++) {
        // The pause is about one second; the bounds leave room for a slow machine but not for a
        // missing or doubled pause.
        double gap = seg1[i].time - seg1[i - 1].time;
        EXPECT_GT(gap, 0.9) << i;
        EXPECT_LT(gap, 2.0) << i;
    }
    for (const char *later : {"/seg2.ts", "/seg3.ts"}) {
        auto r = requests_for(server, later);
        // One request each, made after seg1 finally succeeded, shows that nothing overtook the
        // failed segment.
        ASSERT_EQ(r.size(), 1u) << later;
        EXPECT_GT(r[0].time, seg1[3].time);
    }
}

TEST(Hls, FailedSegmentIsSkippedWithoutReloadOrder) {
    // A thousand refusals outlast the test, so seg1 can never be fetched and playback has to go on
    // without it.
    ScriptedServer server(R"({"/seg1.ts": {"fail": [1000, 404]}})", hls_root());
    ASSERT_FALSE(server.url().empty());
    HlsInput input(server.url() + "/index.m3u8", {kNoPrefetch});
    ASSERT_EQ(input.result(), 0);
    double last_pts = 0;
    EXPECT_EQ(input.read_all(&last_pts), AVERROR_EOF);
    // Reached although seg1 is missing, because the timestamps of the last segment still count.
    EXPECT_GT(last_pts, 3.5);
    EXPECT_EQ(attempts_for(server, "/seg1.ts").size(), 1u);
    EXPECT_EQ(requests_for(server, "/seg2.ts").size(), 1u);
    EXPECT_EQ(requests_for(server, "/seg3.ts").size(), 1u);
}

TEST(Hls, InterruptEndsTheRetryPause) {
    ScriptedServer server(R"({"/seg1.ts": {"fail": [1000, 404]}})", hls_root());
    ASSERT_FALSE(server.url().empty());
    std::atomic<bool> interrupt{false};
    HlsInput input(server.url() + "/index.m3u8", {{"reload_order", "1"}, kNoPrefetch}, &interrupt);
    ASSERT_EQ(input.result(), 0);

    // Stays 0 if the watcher never got as far as interrupting, which is checked after the join.
    std::atomic<Clock::rep> interrupted_at{0};
    std::thread watcher([&] {
        // Into the pause that follows the first failed attempt.
        for (int i = 0; i < 1000 && requests_for(server, "/seg1.ts").empty(); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The pause lasts about a second, so 300 ms after the first request falls inside it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        interrupted_at = Clock::now().time_since_epoch().count();
        interrupt = true;
    });
    double last_pts = 0;
    int ret = input.read_all(&last_pts);
    // Taken before the join, so that waiting for the watcher does not count as reaction time. The
    // join itself has to come before the ASSERT below: returning with a joinable thread would end
    // the program.
    auto returned_at = Clock::now().time_since_epoch().count();
    watcher.join();
    EXPECT_EQ(ret, AVERROR_EXIT);
    ASSERT_NE(interrupted_at.load(), 0);
    // Well under what was left of the pause, so the return cannot come from the pause running out.
    EXPECT_LT(std::chrono::duration<double>(Clock::duration(returned_at - interrupted_at.load())).count(), 0.2);
    EXPECT_EQ(attempts_for(server, "/seg1.ts").size(), 1u);
}

TEST(Hls, PlaylistCutHalfWayKeepsTheSegmentsListed) {
    std::ifstream in(fixture("net_hls") + "/index.m3u8");
    std::stringstream text;
    text << in.rdbuf();
    // Segment URIs with a query: a cut one still looks like a segment.
    const std::string playlist = std::regex_replace(text.str(), std::regex("(seg[0-9]\\.ts)\n"), "$1?r=full\n");
    const size_t seg2 = playlist.find("seg2.ts");
    ASSERT_NE(seg2, std::string::npos);
    // Both cuts are offsets into the playlist. The first ends just before the line naming seg2;
    // the second ends at "seg2.ts?r=", which without "full" is a wrong URI that still has a
    // segment's name.
    const struct {
        const char *name;
        size_t cut;
    } cases[] = {
        {"after a line", playlist.rfind('\n', seg2) + 1},
        {"inside a segment line", seg2 + std::string("seg2.ts?r=").size()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Raw newlines are not allowed in a JSON string. The cut is still counted in the unescaped
        // text, where a newline is one byte.
        const std::string body = std::regex_replace(playlist, std::regex("\n"), "\\n");  // as JSON text
        ScriptedServer server(R"({"/cut.m3u8": {"body": ")" + body + R"(", "drop_after": )" +
                                  std::to_string(c.cut) + "}}",
                              hls_root());
        ASSERT_FALSE(server.url().empty());
        // Start at the last segment listed.
        HlsInput input(server.url() + "/cut.m3u8", {{"live_start_index", "-1"}, kNoPrefetch});
        ASSERT_EQ(input.result(), 0) << error_text(input.result());
        EXPECT_GE(input.get()->nb_streams, 1u);
        // Starting at index -1 picks the last segment the demuxer kept, so a request for seg1
        // shows that the list ends there.
        EXPECT_FALSE(requests_for(server, "/seg1.ts?r=full").empty());
        for (const auto &r : server.requests()) {
            // rfind with position 0 tests for a prefix, which also catches the shortened
            // "/seg2.ts?r=".
            EXPECT_EQ(r.path.rfind("/seg2", 0), std::string::npos) << r.path;
            EXPECT_EQ(r.path.rfind("/seg3", 0), std::string::npos) << r.path;
        }
    }
}

TEST(Hls, OnlyTheMainOpenRaisesEvents) {
    ScriptedServer server("{}", hls_root());
    ASSERT_FALSE(server.url().empty());
    EventRecorder recorder;
    const std::string url = server.url() + "/index.m3u8";
    HlsInput input(url, {{"protocol_event_dispatcher", recorder.dispatcher()}});
    ASSERT_EQ(input.result(), 0);
    double last_pts = 0;
    EXPECT_EQ(input.read_all(&last_pts), AVERROR_EOF);
    // Proves that the segments really were fetched, so their absence from the recorded events
    // means something.
    EXPECT_EQ(requests_for(server, "/seg3.ts").size(), 1u);

    EXPECT_EQ(recorder.sequence(), "http1 http31 tcp1 tcp2 http32 http2");
    for (const auto &e : recorder.events()) {
        // Traffic records carry a handle and a size but no URL, so they are left out of the
        // comparison.
        if (e.protocol == "http" && e.event != AV_PROTOCOL_EVENT_IO_READING) {
            EXPECT_EQ(e.url, url);
        }
    }
}

}  // namespace
