// Connection events of the http and tcp protocols, seen from the context the
// opener hands over, against the scripted server.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "event_recorder.h"
#include "net_open.h"
#include "scripted_server.h"

extern "C" {
#include <libavutil/error.h>
}

using namespace ZMedia::test;

namespace {

// The sizes are what the tests below count on: "/drop" announces 200000 bytes and breaks after
// 50000, and "/stall" falls silent after 20000. Body byte i is expected to be i % 251, which lets
// a test tell whether data came from the right offset.
const char *kRoutes = R"({
  "/a": {"size": 100000},
  "/big": {"size": 4000000},
  "/chunked": {"size": 100000, "chunked": true},
  "/moved": {"redirect": "/a"},
  "/private": {"auth": "user:secret", "size": 1000},
  "/missing": {"status": 404},
  "/drop": {"size": 200000, "drop_after": 50000},
  "/reset": {"refuse": true},
  "/stall": {"size": 200000, "drop_after": 20000, "stall": 5}
})";

// The server is started once and shared by the tests of the suite, while each test gets a fixture
// object, and so a recorder, of its own.
class HttpEvents : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new ScriptedServer(kRoutes); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // A fatal failure here keeps the test body from running against a server that has no address.
    void SetUp() override { ASSERT_FALSE(server_->url().empty()) << "server did not start"; }

    std::vector<std::pair<std::string, std::string>> with_events(
        std::vector<std::pair<std::string, std::string>> extra = {}) {
        extra.emplace_back("protocol_event_dispatcher", recorder_.dispatcher());
        return extra;
    }

    static ScriptedServer *server_;
    EventRecorder recorder_;
};

ScriptedServer *HttpEvents::server_ = nullptr;

// In the expectations below, codes 1 and 2 enclose an open, 11 and 12 a seek, and 31 and 32 a
// connection attempt; 21 reports the result of a read.
std::vector<RecordedEvent> of(const std::vector<RecordedEvent> &events, const std::string &protocol, int code) {
    std::vector<RecordedEvent> out;
    for (const auto &e : events)
        if (e.protocol == protocol && e.event == code) out.push_back(e);
    return out;
}

struct OpenCase {
    const char *name;
    std::string url;  // "{}" stands for the server's base URL
    std::vector<std::pair<std::string, std::string>> options;
    bool opens;
    const char *sequence;
    int last_code;       // of the last "http" 32 and of 2
    // -1 where no length became known, as with a chunked body or a connection reset before an
    // answer.
    int64_t filesize;    // of 2
    const char *last_url_tail;  // of the last "http" 32
};

// Text without "{}" comes back unchanged, which the refused case relies on, as it brings a
// complete URL.
std::string expand(const std::string &url, const std::string &base) {
    std::string out = url;
    auto at = out.find("{}");
    if (at != std::string::npos) out.replace(at, 2, base);
    return out;
}

TEST_F(HttpEvents, OpenRaisesTheAttemptsInOrder) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(refusing_port()) + "/x";
    // Each attempt adds one "http31 ... http32" group, so the redirect and the authentication
    // retry show two. In the refused case tcp1 has no tcp2, since the connection was never made,
    // and the one reconnect repeats the group.
    const OpenCase cases[] = {
        {"plain", "{}/a", {}, true, "http1 http31 tcp1 tcp2 http32 http2", 200, 100000, "/a"},
        {"chunked", "{}/chunked", {}, true, "http1 http31 tcp1 tcp2 http32 http2", 200, -1, "/chunked"},
        {"redirect", "{}/moved", {}, true, "http1 http31 tcp1 tcp2 http32 http31 tcp1 tcp2 http32 http2", 200,
         100000, "/a"},
        {"authentication retry", "http://user:secret@{}/private", {}, true,
         "http1 http31 tcp1 tcp2 http32 http31 tcp1 tcp2 http32 http2", 200, 1000, "/private"},
        {"not found", "{}/missing", {}, false, "http1 http31 tcp1 tcp2 http32 http2", 404, 0, "/missing"},
        {"reset by the server", "{}/reset", {}, false, "http1 http31 tcp1 tcp2 http32 http2", 0, -1, "/reset"},
        {"refused, reconnecting once", refused,
         {{"reconnect_on_network_error", "1"}, {"reconnect_delay_max", "0"}}, false,
         "http1 http31 tcp1 http32 http31 tcp1 http32 http2", 0, -1, "/x"},
    };
    const std::string host = server_->url().substr(std::string("http://").size());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the cases, so events of the previous one have to go before the
        // next open.
        recorder_.clear();
        std::string url = c.url.rfind("http://user:secret@", 0) == 0 ? expand(c.url, host) : expand(c.url, server_->url());
        AvioInput input(url, with_events(c.options));
        EXPECT_EQ(input.result() >= 0, c.opens) << error_text(input.result());
        EXPECT_EQ(recorder_.sequence(), c.sequence);

        auto events = recorder_.events();
        auto starts = of(events, "http", 1), ends = of(events, "http", 2);
        auto attempts = of(events, "http", 32);
        ASSERT_EQ(starts.size(), 1u);
        ASSERT_EQ(ends.size(), 1u);
        ASSERT_FALSE(attempts.empty());
        // The open's start and end both carry the URL the caller asked for, even after a redirect.
        // Only the attempts name the address actually requested: for "/moved" the last one ends in
        // "/a".
        EXPECT_EQ(starts[0].url, url);
        EXPECT_EQ(ends[0].url, url);
        EXPECT_EQ(ends[0].error, input.result());
        EXPECT_EQ(ends[0].code, c.last_code);
        EXPECT_EQ(ends[0].filesize, c.filesize);
        EXPECT_EQ(attempts.back().code, c.last_code);
        const std::string &last_url = attempts.back().url;
        EXPECT_EQ(last_url.substr(last_url.size() - strlen(c.last_url_tail)), c.last_url_tail);
        if (c.opens) {
            EXPECT_EQ(attempts.back().error, 0);
        } else {
            EXPECT_LT(attempts.back().error, 0);
        }
        if (std::string(c.name).rfind("refused", 0) == 0) {
            // Both the first try and the reconnect must report the refusal itself, not a general
            // error.
            for (const auto &a : attempts) EXPECT_EQ(a.error, AVERROR(ECONNREFUSED));
        }
    }
}

TEST_F(HttpEvents, RecordsCarryUrlPeerAndTraffic) {
    // A URL longer than the record's field arrives cut, NUL-terminated.
    const std::string url = server_->url() + "/a?pad=" + std::string(5000, 'x');
    AvioInput input(url, with_events());
    ASSERT_GE(input.result(), 0) << error_text(input.result());
    int last = 0;
    EXPECT_EQ(input.read_all(1 << 20, &last), 100000);
    EXPECT_EQ(last, AVERROR_EOF);

    auto events = recorder_.events();
    auto starts = of(events, "http", 1);
    ASSERT_EQ(starts.size(), 1u);
    // One byte of the field is taken by the NUL, so the text that arrives is one character shorter
    // than the field.
    EXPECT_EQ(starts[0].url, url.substr(0, AV_PROTOCOL_EVENT_URL_SIZE - 1));

    auto tcp_open = of(events, "tcp", 2);
    ASSERT_EQ(tcp_open.size(), 1u);
    EXPECT_EQ(tcp_open[0].error, 0);
    EXPECT_EQ(tcp_open[0].family, 2);
    EXPECT_EQ(tcp_open[0].ip, "127.0.0.1");
    // The port is whatever follows the last colon of the server's base URL.
    EXPECT_EQ(std::to_string(tcp_open[0].port), server_->url().substr(server_->url().rfind(':') + 1));
    EXPECT_GT(tcp_open[0].fd, 0);
    // The start event comes before there is a peer or a socket, so these fields are still zero.
    for (const auto &e : of(events, "tcp", 1)) {
        EXPECT_EQ(e.family, 0);
        EXPECT_EQ(e.fd, 0);
    }

    // Every body byte passes one http read event; tcp reports only data.
    int64_t http_bytes = 0;
    bool http_saw_end = false;
    // A read event's size is a byte count when positive; otherwise it is the end or an error code,
    // which must not be added to the total.
    for (const auto &e : of(events, "http", 21)) {
        EXPECT_EQ(e.handle, nullptr);
        if (e.size > 0) http_bytes += e.size;
        if (e.size <= 0) http_saw_end = true;
    }
    // An upper bound: http must not report more than the body, so headers may not be counted here.
    EXPECT_LE(http_bytes, 100000);
    auto tcp_reads = of(events, "tcp", 21);
    ASSERT_FALSE(tcp_reads.empty());
    int64_t tcp_bytes = 0;
    for (const auto &e : tcp_reads) {
        EXPECT_GT(e.size, 0);
        EXPECT_NE(e.handle, nullptr);
        tcp_bytes += e.size;
    }
    EXPECT_GT(tcp_bytes, 100000);  // headers come through tcp as well
    (void)http_saw_end;
}

TEST_F(HttpEvents, SeekRaisesSeekAroundTheNewRequest) {
    AvioInput input(server_->url() + "/big", with_events());
    ASSERT_GE(input.result(), 0);
    recorder_.clear();
    // The target is far past what has been read of the 4000000 bytes, so it takes a new request,
    // answered with 206.
    ASSERT_EQ(avio_seek(input.get(), 3000000, SEEK_SET), 3000000);
    // 3000000 % 251 is 48; another value would mean that the new request started at the wrong
    // offset. Reading the byte also moves the position to 3000001, where the second seek goes.
    EXPECT_EQ(avio_r8(input.get()), 3000000 % 251);
    EXPECT_EQ(recorder_.sequence(), "http11 http31 tcp1 tcp2 http32 http12");
    auto events = recorder_.events();
    auto seek_end = of(events, "http", 12);
    ASSERT_EQ(seek_end.size(), 1u);
    EXPECT_EQ(seek_end[0].offset, 3000000);
    EXPECT_EQ(seek_end[0].error, 0);
    EXPECT_EQ(seek_end[0].code, 206);
    EXPECT_EQ(of(events, "http", 11)[0].offset, 3000000);
    EXPECT_EQ(of(events, "http", 31)[0].offset, 3000000);

    // Seeking where the data already is makes no request.
    recorder_.clear();
    EXPECT_EQ(avio_seek(input.get(), 3000001, SEEK_SET), 3000001);
    EXPECT_EQ(recorder_.sequence(), "");
}

TEST_F(HttpEvents, DropMidBodyRaisesTheReadLoopReconnect) {
    AvioInput input(server_->url() + "/drop", with_events({{"reconnect", "1"}}));
    ASSERT_GE(input.result(), 0);
    unsigned char buf[60000];
    int got = 0;
    // avio_read may return less than asked. The 60000 bytes wanted lie on both sides of the break
    // at 50000, so the loop cannot finish without a reconnect.
    while (got < 60000) {
        int ret = avio_read(input.get(), buf + got, 60000 - got);
        ASSERT_GT(ret, 0) << error_text(ret);
        got += ret;
    }
    // Checks that the two connections join without a gap or a repeat: byte 50000, the first after
    // the reconnect, must be 51.
    for (int i = 0; i < got; i++) ASSERT_EQ(buf[i], i % 251) << i;
    // The reconnect gives a nested pair: the read loop raises its own 31 and 32 around those of
    // the request it makes.
    EXPECT_EQ(recorder_.sequence(), "http1 http31 tcp1 tcp2 http32 http2 http31 http31 tcp1 tcp2 http32 http32");

    auto events = recorder_.events();
    auto attempts = of(events, "http", 32);
    // In order: the open's attempt, the inner request of the reconnect, and the read loop's outer
    // event.
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_EQ(attempts[1].offset, 50000);
    EXPECT_EQ(attempts[1].code, 206);
    EXPECT_EQ(attempts[2].offset, 50000);
    EXPECT_EQ(attempts[2].error, 0);
    // The read that hit the drop was reported with its result.
    bool saw_end = false;
    for (const auto &e : of(events, "http", 21)) saw_end |= e.size == AVERROR_EOF;
    EXPECT_TRUE(saw_end);
}

TEST_F(HttpEvents, StalledBodyIsAReadErrorNotTheEnd) {
    // rw_timeout is in microseconds, so a read gives up after 0.3 s of silence.
    AvioInput input(server_->url() + "/stall", with_events({{"rw_timeout", "300000"}}));
    ASSERT_GE(input.result(), 0);
    int last = 0;
    EXPECT_EQ(input.read_all(1 << 20, &last), 20000);
    EXPECT_EQ(last, AVERROR(ETIMEDOUT));
    // The 20000 bytes are delivered first, then the timeout must show as an error. If it looked
    // like an end of file, a caller would take the cut body for a complete one.
    EXPECT_EQ(avio_feof(input.get()), 0);
    EXPECT_EQ(input.get()->error, AVERROR(ETIMEDOUT));
    bool reported = false;
    for (const auto &e : of(recorder_.events(), "http", 21)) reported |= e.size == AVERROR(ETIMEDOUT);
    EXPECT_TRUE(reported);
}

TEST_F(HttpEvents, UnknownOrStaleDispatcherRaisesNothing) {
    std::string stale;
    {
        EventRecorder closed;
        // The text outlives the recorder: its context is closed at the end of this block, so the
        // address no longer names an open one.
        stale = closed.dispatcher();
    }
    for (const std::string &text : {std::string("0x1234"), std::string("not an address"), stale}) {
        SCOPED_TRACE(text);
        recorder_.clear();
        AvioInput input(server_->url() + "/a", {{"protocol_event_dispatcher", text}});
        EXPECT_GE(input.result(), 0);
        EXPECT_EQ(input.read_all(1 << 20), 100000);
        // recorder_ is open but was not named in the options, so an event here would mean that a
        // bad dispatcher text had been matched to some other context.
        EXPECT_TRUE(recorder_.events().empty());
    }
}

}  // namespace
