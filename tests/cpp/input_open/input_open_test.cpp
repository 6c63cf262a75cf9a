// Opening one input: options per scheme, attempts over the URL and its backup,
// interrupts, the referer, connection notifications and stream selection.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
}

#include "input_harness.h"
#include "input_server.h"
#include "module/stream/format_options.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

using Clock = std::chrono::steady_clock;

// Copies what add_scheme_options sets into a sorted map, so a test compares the whole set at once:
// an option too many fails just like a missing or wrong one.
std::map<std::string, std::string> scheme_options(const std::string &url, bool live, int method = 0) {
    AVDictionary *options = nullptr;
    // The dictionary starts as null and the library allocates it on the first option set. If the
    // scheme adds none, it stays null, the loop below finds nothing and the result is an empty
    // map, as the local path case expects.
    add_scheme_options(&options, url, live, method, "/ca.pem");
    std::map<std::string, std::string> out;
    const AVDictionaryEntry *entry = nullptr;
    // Iteration starts from a null entry and ends when null comes back. Entries belong to the
    // dictionary, so their strings have to be copied before it is freed.
    while ((entry = av_dict_iterate(options, entry)))
        out[entry->key] = entry->value;
    av_dict_free(&options);
    return out;
}

TEST(InputSchemeOptions, EachSchemeGetsItsRules) {
    // The library's own reconnect switches are all off for live HTTP, and rw_timeout, counted in
    // microseconds, is just 0.4 s. The on-demand set below turns reconnects on and waits 5 s.
    const std::map<std::string, std::string> live_http{
        {"reconnect_by_outer", "1"}, {"reconnect_streamed", "0"}, {"reconnect_on_network_error", "0"},
        {"reconnect", "0"},          {"reconnect_on_http_error", "0"}, {"rw_timeout", "400000"},
        {"tls_verify", "1"},         {"ca_file", "/ca.pem"}};
    const std::map<std::string, std::string> vod_http{
        {"reload_order", "1"}, {"max_reload", "3"}, {"reconnect_streamed", "1"},
        {"reconnect_on_network_error", "1"}, {"reconnect_delay_max", "5"}, {"reconnect", "1"},
        {"fpsprobesize", "0"}, {"rw_timeout", "5000000"}, {"tls_verify", "1"}, {"ca_file", "/ca.pem"}};
    // These rules hold no TLS options, although a CA file is passed for every scheme. The table
    // uses this one map with live both true and false, so the flag must not change the result.
    const std::map<std::string, std::string> rtmp{{"reconnect_by_outer", "1"},
                                                  {"rw_timeout", "4000000"},
                                                  {"fpsprobesize", "0"},
                                                  {"skip_estimate_duration_from_pts", "1"}};
    // The rows also pin the matching itself: an upper-case HTTPS gets the HTTP rules, and method
    // picks the RTSP transport, 2 for udp and 0 for tcp.
    struct Case {
        std::string url;
        bool live;
        int method;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"http://127.0.0.1/live.flv", true, 0, live_http},
        {"HTTPS://127.0.0.1/a.m3u8", false, 0, vod_http},
        {"rtmp://127.0.0.1/live/stream", true, 0, rtmp},
        // A substring match: a local path naming an rtmp URL gets the rtmp rules.
        {"/tmp/copy-of-rtmp://x.flv", false, 0, rtmp},
        {"srt://127.0.0.1:9000", true, 0,
         {{"fflags", "nobuffer"}, {"transtype", "live"}, {"mode", "caller"}, {"flags", "low_delay"},
          {"fpsprobesize", "0"}, {"analyzeduration", "1000000"}}},
        {"rtsp://127.0.0.1/s", true, 2, {{"rtsp_transport", "udp"}}},
        {"rtsp://127.0.0.1/s", true, 0, {{"rtsp_transport", "tcp"}}},
        {"/media/local.mp4", false, 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scheme_options(c.url, c.live, c.method), c.expected) << c.url;
}

// Routes: /a.mp4 and /b.mp4 answer with the given status, or the file when 200.
std::string two_routes(int a_status, int b_status, const std::string &media = "in_av_text.mp4") {
    // Builds one JSON route. Path and media are pasted in unescaped, so neither may contain a
    // quote or backslash. With 404 and 200 the function returns {"/a.mp4": {"status": 404},
    // "/b.mp4": {"file": "in_av_text.mp4"}}.
    auto route = [&](const char *path, int status) {
        return std::string("\"") + path + "\": " +
               (status == 200 ? "{\"file\": \"" + media + "\"}" : "{\"status\": " + std::to_string(status) + "}");
    };
    return "{" + route("/a.mp4", a_status) + ", " + route("/b.mp4", b_status) + "}";
}

TEST(InputOpenAttempts, AlternateOverUrlAndBackupAsTheServerAnswers) {
    // The requests list is the expected order of paths, and its length is also the expected number
    // of attempts. With a backup, even attempts go to the URL and odd ones to the backup: answers
    // 404 and 500 with three attempts give a, b, a. Without one, every attempt repeats the URL,
    // and a success ends the sequence early.
    struct Case {
        int attempts;
        bool backup;
        int a_status;
        int b_status;
        bool opened;
        std::vector<std::string> requests;
    } cases[] = {
        {3, false, 404, 200, false, {"/a.mp4", "/a.mp4", "/a.mp4"}},
        {3, true, 404, 200, true, {"/a.mp4", "/b.mp4"}},
        {3, true, 404, 500, false, {"/a.mp4", "/b.mp4", "/a.mp4"}},
        {3, true, 200, 200, true, {"/a.mp4"}},
        {1, true, 404, 200, false, {"/a.mp4"}},
        {0, true, 200, 200, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.attempts << " attempts, backup " << c.backup << ", answers "
                                        << c.a_status << "/" << c.b_status);
        // A new server for each case starts with an empty request log, so the paths compared below
        // come from this case alone.
        InputServer server(two_routes(c.a_status, c.b_status), fixtures_dir());
        ASSERT_FALSE(server.url().empty());
        // An empty backup string stands for no backup: the first row then expects three requests
        // for /a.mp4, though /b.mp4 would have answered with the file.
        auto element = make_element(server.url() + "/a.mp4", ZAUDIO_AND_VIDEO, c.backup ? server.url() + "/b.mp4" : "");
        InputHarness harness;
        EXPECT_EQ(harness.open(element.get(), c.attempts), c.opened);
        std::vector<std::string> paths;
        for (const ServedRequest &request : server.settled_requests(c.requests.size()))
            paths.push_back(request.path);
        EXPECT_EQ(paths, c.requests);

        // Every attempt announces its number; a failure reports the last result.
        std::vector<int64_t> retries;
        for (const Notification &event : harness.recorder.of(NOTIFY_HTTP_OPEN_START))
            retries.push_back(event.number(1));
        // Attempt numbers count from 0 across both URLs and do not restart for the backup: a, b, a
        // must announce 0, 1, 2. With zero attempts allowed, no start may be announced at all.
        std::vector<int64_t> expected_retries;
        for (size_t i = 0; i < c.requests.size(); ++i)
            expected_retries.push_back(static_cast<int64_t>(i));
        EXPECT_EQ(retries, expected_retries);
        auto errors = harness.recorder.of(NOTIFY_STREAM_OPEN_ERROR);
        // However many attempts fail, the open reports a single error, and an open that succeeds
        // in the end reports none, even after a 404 on the way. Being an assertion, this also
        // guards errors[0] below.
        ASSERT_EQ(errors.size(), c.opened ? 0u : 1u);
        if (!c.opened) {
            EXPECT_EQ(errors[0].text(0), element->get_url());
            // The expected code follows the last request made, not the worst answer. For a, b, a
            // with 404 and 500 the last path is /a.mp4, so 404 counts and the result is
            // AVERROR_HTTP_NOT_FOUND. With no request there is no answer to report, and -1 is
            // expected.
            int last_status = c.requests.empty() ? 0 : (c.requests.back() == "/a.mp4" ? c.a_status : c.b_status);
            int64_t expected = c.requests.empty() ? -1
                               : last_status == 404 ? AVERROR_HTTP_NOT_FOUND
                                                    : AVERROR_HTTP_SERVER_ERROR;
            EXPECT_EQ(errors[0].number(1), expected) << last_status;
        }
    }
}

// The deadline is fixed when the object is built, not when the open begins, so build it right
// before the open. The steady clock never runs backwards, so once the check has returned true it
// stays true.
class InterruptAfter : public InputStreamOpenInterruptCallback {
public:
    explicit InterruptAfter(std::chrono::milliseconds delay) : at_(Clock::now() + delay) {}
    bool on_interrupt_check() override { return Clock::now() >= at_; }
    Clock::time_point at() const { return at_; }

private:
    Clock::time_point at_;
};

TEST(InputOpenInterrupt, BlockingOpenGivesUpPromptlyWithoutAnotherAttempt) {
    InputServer server(R"({"/hole.ts": {"blackhole": true}})", fixtures_dir());
    ASSERT_FALSE(server.url().empty());
    // The backup is the same silent route, so a further attempt after the interrupt would have
    // somewhere to go and would show up as a second request.
    auto element = make_element(server.url() + "/hole.ts", ZAUDIO_AND_VIDEO, server.url() + "/hole.ts");
    InputHarness harness;
    InterruptAfter interrupt(std::chrono::milliseconds(300));
    EXPECT_FALSE(harness.open(element.get(), 3, false, &interrupt));
    // Measured from the deadline rather than from the start of the open. An open that gave up
    // early would give a negative value and pass the limit too; the AVERROR_EXIT check below tells
    // an interrupt from another failure.
    auto late = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - interrupt.at());
    // The format library polls its interrupt callback every 100 ms or so.
    EXPECT_LT(late.count(), 400);
    auto errors = harness.recorder.of(NOTIFY_STREAM_OPEN_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number(1), AVERROR_EXIT);
    // No second attempt followed.
    EXPECT_EQ(server.settled_requests(1).size(), 1u);
}

TEST(InputOpenReferer, TravelsOnTheMediaRequestAndOnEveryHlsRequest) {
    const std::string referer = "https://app.example/page";
    // The HLS case needs at least two requests, the playlist and something it refers to, to show
    // that the referer also reaches the nested requests.
    struct Case {
        std::string path;
        size_t min_requests;
    } cases[] = {{"/in_av.flv", 1}, {"/in_hls/index.m3u8", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        InputServer server("{}", fixtures_dir());
        auto element = make_element(server.url() + c.path, ZAUDIO_AND_VIDEO, "", referer);
        InputHarness harness;
        ASSERT_TRUE(harness.open(element.get()));
        auto requests = server.settled_requests(c.min_requests);
        // Without this minimum the loop below could pass on an empty or too short list.
        ASSERT_GE(requests.size(), c.min_requests);
        for (const ServedRequest &request : requests)
            EXPECT_EQ(header(request, "Referer"), referer) << request.path;
    }
}

TEST(InputOpenReferer, ServerThatChecksItAcceptsTheOpen) {
    InputServer server(R"({"/checked.flv": {"referer": "R1", "file": "in_av.flv"}})", fixtures_dir());
    auto wrong = make_element(server.url() + "/checked.flv", ZAUDIO_AND_VIDEO, "", "R2");
    auto right = make_element(server.url() + "/checked.flv", ZAUDIO_AND_VIDEO, "", "R1");
    // Each open gets its own harness, because an input that is already open refuses a second open.
    InputHarness refused, accepted;
    EXPECT_FALSE(refused.open(wrong.get()));
    EXPECT_TRUE(accepted.open(right.get()));
}

TEST(InputOpenNotifications, HttpOpenReportsEachStepInOrder) {
    InputServer server("{}", fixtures_dir());
    auto element = make_element(server.url() + "/in_av_text.mp4");
    InputHarness harness;
    ASSERT_TRUE(harness.open(element.get()));
    std::vector<int> codes;
    std::vector<Notification> connection;
    for (const Notification &event : harness.recorder.all()) {
        // Picks the connection events by numeric range, so it depends on the order of the codes:
        // all six expected below must lie between these two, and a new code placed in between
        // would be collected as well if it were sent.
        if (event.code >= NOTIFY_STREAM_RECONNECT_START && event.code <= NOTIFY_TCP_OPEN_END) {
            codes.push_back(event.code);
            connection.push_back(event);
        }
    }
    // The reconnect pair is the connection attempt inside the HTTP open.
    EXPECT_EQ(codes, (std::vector<int>{NOTIFY_HTTP_OPEN_START, NOTIFY_STREAM_RECONNECT_START,
                                       NOTIFY_TCP_OPEN_START, NOTIFY_TCP_OPEN_END,
                                       NOTIFY_STREAM_RECONNECT_END, NOTIFY_HTTP_OPEN_END}));
    // The fixed positions used below follow the order just checked: 0 is the HTTP start, 3 the TCP
    // end, 4 the reconnect end and 5 the HTTP end.
    ASSERT_EQ(connection.size(), 6u);
    for (const Notification &event : connection) {
        EXPECT_EQ(event.user_type, "main");
        // No stream is known yet while connecting, so these events carry -1 as the index.
        EXPECT_EQ(event.stream_index, -1);
    }
    EXPECT_EQ(connection[0].pointers[0], element.get());
    EXPECT_EQ(connection[0].text(2), element->get_url());
    EXPECT_EQ(connection[3].text(3), "127.0.0.1");
    // The port is whatever follows the last colon of the server URL; searching from the end skips
    // the colon after the scheme. A URL ending in ":8080" gives "8080".
    EXPECT_EQ(std::to_string(connection[3].number(4)), server.url().substr(server.url().rfind(':') + 1));
    EXPECT_EQ(connection[4].number(1), 0);  // attempt error
    EXPECT_EQ(connection[5].number(3), 200);
    EXPECT_EQ(connection[5].number(4), 0);
    EXPECT_EQ(connection[5].number(5),
              static_cast<int64_t>(std::filesystem::file_size(fixture("in_av_text.mp4"))));
}

TEST(InputOpenHttps, PeersAreCheckedAgainstTheCaSetting) {
    // Declared before the server, so the directory with the certificate and key is removed only
    // after the server object is gone.
    TempDir certificates;
    ASSERT_TRUE(make_test_certificates(certificates.path())) << "openssl could not make the test certificates";
    InputServer server("{}", fixtures_dir(), (certificates.path() / "server.pem").string(),
                       (certificates.path() / "server.key").string());
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    ASSERT_EQ(server.url().rfind("https://127.0.0.1:", 0), 0u) << server.url();
    struct Case {
        std::string ca_file;
        bool opens;
    } cases[] = {{(certificates.path() / "ca.pem").string(), true}, {DEFAULT_CA_FILE, false}};
    // The server stays the same and only the CA file changes: its own CA must let the open
    // through, while the default one does not know the test CA and must make it fail.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ca_file);
        auto element = make_element(server.url() + "/in_av_text.mp4");
        InputHarness harness;
        harness.ca_file = c.ca_file;
        // As live: an on-demand open would retry the refused handshake for seconds.
        EXPECT_EQ(harness.open(element.get(), 1, true), c.opens);
        EXPECT_EQ(harness.recorder.count(NOTIFY_STREAM_OPEN_ERROR), c.opens ? 0 : 1);
    }
}

TEST(InputOpenLogging, UrlsAreMaskedInLogLines) {
    InputServer server("{}", fixtures_dir());
    std::string url = server.url() + "/in_av_text.mp4?token=secret-token-1234";
    // Puts a user name and password right after the "//", so the URL holds two things to mask: the
    // credentials before the host and the token in the query.
    url.insert(url.find("//") + 2, "user:hunter2@");
    auto element = make_element(url);
    InputHarness harness;
    ASSERT_TRUE(harness.open(element.get()));
    // If nothing had been logged, the loop below would pass without checking a line.
    ASSERT_FALSE(harness.log.lines().empty());
    for (auto &[level, line] : harness.log.lines()) {
        EXPECT_EQ(line.find("secret-token-1234"), std::string::npos) << line;
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    }
}

TEST(InputOpenQuery, ParametersAreAppendedToEveryUrl) {
    InputServer server(two_routes(404, 200), fixtures_dir());
    auto element = make_element(server.url() + "/a.mp4?x=1", ZAUDIO_AND_VIDEO, server.url() + "/b.mp4");
    // The map sorts by key, so app comes before sign in the request although it is listed second
    // here.
    std::map<std::string, std::string> query{{"sign", "abc"}, {"app", "zm"}};
    InputHarness harness;
    ASSERT_TRUE(harness.open(element.get(), 2, false, nullptr, &query));
    std::vector<std::string> paths;
    for (const ServedRequest &request : server.settled_requests(2))
        paths.push_back(request.path);
    // A URL that already has a query gets the parameters after "&", one without gets them after
    // "?". The 404 for /a.mp4 forces the second attempt, so both forms are seen in one open.
    EXPECT_EQ(paths, (std::vector<std::string>{"/a.mp4?x=1&app=zm&sign=abc", "/b.mp4?app=zm&sign=abc"}));
}

TEST(InputOpenLifecycle, SecondOpenIsRefusedAndLeavesTheFirstIntact) {
    auto element = make_element(fixture("in_video.h264"));
    InputHarness harness;
    ASSERT_TRUE(harness.open(element.get()));
    // The refused open gets a list of its own, which must stay empty: the refusal has to come
    // before any stream info is added.
    std::list<SubInputStreamInfo *> more;
    long duration = 0;
    EXPECT_FALSE(harness.input().open(element.get(), more, 1, &duration, true, nullptr, nullptr, false));
    EXPECT_TRUE(more.empty());
    // Still the first open: an on-demand input that reaches its end.
    ASSERT_TRUE(harness.input().start());
    TakenPacket packet;
    EXPECT_TRUE(harness.taker(AVMEDIA_TYPE_VIDEO)->take_until(
        packet, 5000, [](const TakenPacket &p, int) { return p.flag == WRAPPER_FLAG_END; }, 0));
}

// Describes a kept stream as well as a reported one. The index is the stream's place in the
// container, not in the kept list: when only the audio of in_av_text.mp4 is kept, it is first in
// the list but still has index 1.
struct Kept {
    AVMediaType type;
    AVCodecID codec;
    int index;
};

// Two reasons for leaving a stream out are told apart. An unsupported codec is reported even if
// the element would not carry that type, as with the subtitle under ZAUDIO; a supported stream
// that the element does not carry is dropped silently. Kept streams stay in container order, so
// in_order_av.ts gives audio first.
TEST(InputStreamSelection, KeepsWhatTheElementCarriesAndReportsUnsupportedCodecs) {
    struct Case {
        std::string fixture;
        URLType url_type;
        std::vector<Kept> kept;
        std::vector<Kept> unsupported;
    } cases[] = {
        {"in_av_text.mp4", ZAUDIO_AND_VIDEO,
         {{AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, 0}, {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_AAC, 1}},
         {{AVMEDIA_TYPE_SUBTITLE, AV_CODEC_ID_MOV_TEXT, 2}}},
        // Streams the element does not carry go without a report.
        {"in_av_text.mp4", ZAUDIO, {{AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_AAC, 1}},
         {{AVMEDIA_TYPE_SUBTITLE, AV_CODEC_ID_MOV_TEXT, 2}}},
        {"in_av_text.mp4", ZVIDEO, {{AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, 0}},
         {{AVMEDIA_TYPE_SUBTITLE, AV_CODEC_ID_MOV_TEXT, 2}}},
        {"in_ac3_audio.mp4", ZAUDIO_AND_VIDEO, {{AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, 0}},
         {{AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_AC3, 1}}},
        {"in_audio_only.m4a", ZAUDIO_AND_VIDEO, {{AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_AAC, 0}}, {}},
        {"in_video_rotated.mp4", ZAUDIO_AND_VIDEO, {{AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, 0}}, {}},
        {"in_av.flv", ZAUDIO_AND_VIDEO,
         {{AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, 0}, {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_AAC, 1}}, {}},
        {"in_order_av.ts", ZAUDIO_AND_VIDEO,
         {{AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_AAC, 0}, {AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, 1}}, {}},
        {"in_video.h264", ZAUDIO_AND_VIDEO, {{AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, 0}}, {}},
        {"in_video.hevc", ZAUDIO_AND_VIDEO, {{AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_HEVC, 0}}, {}},
        {"in_hls/index.m3u8", ZAUDIO_AND_VIDEO,
         {{AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, 0}, {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_AAC, 1}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixture << " as URL type " << c.url_type);
        // Quality 7 and user type "hd" are passed in here so that the checks below can follow them
        // into every stream info and every report.
        auto element = make_element(fixture(c.fixture), c.url_type, "", "", 7, "hd");
        InputHarness harness;
        ASSERT_TRUE(harness.open(element.get()));
        // The sizes must match before the loop indexes both lists by the same position.
        ASSERT_EQ(harness.infos().size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) {
            const SubInputStreamInfo &info = *harness.infos()[i];
            EXPECT_EQ(info.get_media_type(), c.kept[i].type);
            EXPECT_EQ(info.get_codec_parameters()->codec_id, c.kept[i].codec);
            EXPECT_EQ(info.get_stream_index(), c.kept[i].index);
            EXPECT_EQ(info.get_user_type(), "hd");
            EXPECT_EQ(info.get_quality(), 7);
            EXPECT_EQ(info.get_url_type(), c.url_type);
        }
        auto reports = harness.recorder.of(NOTIFY_CODEC_NOT_SUPPORTED);
        ASSERT_EQ(reports.size(), c.unsupported.size());
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].number(0), c.unsupported[i].codec);
            EXPECT_EQ(reports[i].stream_index, c.unsupported[i].index);
            EXPECT_EQ(reports[i].media_type, c.unsupported[i].type);
            EXPECT_EQ(reports[i].user_type, "hd");
            EXPECT_EQ(reports[i].quality, 7);
        }
    }
}

// The same length, 6000 ms give or take 100, is expected from three containers, which do not all
// store a duration in the same way.
TEST(InputStreamSelection, ReportsDurationAndFrameRate) {
    for (const char *name : {"in_av_text.mp4", "in_av.flv", "in_av.ts"}) {
        SCOPED_TRACE(name);
        auto element = make_element(fixture(name));
        InputHarness harness;
        ASSERT_TRUE(harness.open(element.get()));
        EXPECT_NEAR(harness.duration(), 6000, 100);
        ASSERT_FALSE(harness.infos().empty());
        EXPECT_EQ(harness.infos()[0]->get_avg_fps(), 25);
    }
}

// Results run from 0 down towards -360 and are never positive. The library setter takes clockwise
// degrees, so 90 comes back as -90. Setting -90 is the same rotation as 270, and both must give
// -270; likewise 180 and -180 both give -180.
TEST(InputRotation, DisplayMatrixAngles) {
    int32_t matrix[9];
    struct Case {
        double angle;
        float expected;
    } cases[] = {{0, 0}, {90, -90}, {-90, -270}, {180, -180}, {-180, -180}, {270, -270}};
    for (const Case &c : cases) {
        av_display_rotation_set(matrix, c.angle);
        // The matrix holds fixed-point numbers, so the angle read back may be off by a tiny
        // fraction.
        EXPECT_NEAR(InputStream::get_rotation(matrix), c.expected, 0.01) << c.angle;
    }
    // A stream without a display matrix counts as not rotated.
    EXPECT_EQ(InputStream::get_rotation(nullptr), 0);
}

}  // namespace
}  // namespace ZMedia::test
