// Live inputs against real servers: RTMP through nginx, HTTP-FLV and HTTP-TS
// streams that go down and come back, reconnects, serials and stream order.
#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "common/model/media_model.h"
#include "input_harness.h"
#include "input_server.h"
#include "module/stream/input_stream_composite.h"
#include "test_env.h"
#include "test_server.h"

namespace ZMedia::test {
namespace {

using Clock = std::chrono::steady_clock;

// A composite over a model whose elements the test lists, with its queues read.
class LiveComposite {
public:
    LiveComposite(std::initializer_list<std::pair<std::string, URLType>> elements, bool live = true) {
        auto *list = new std::list<StreamElement *>;
        for (auto &[url, type] : elements)
            list->push_back(make_element(url, type, "", "R", 0, "main", &log).release());
        model_ = std::make_unique<MediaModel>(list, nullptr, live, &log);
        composite = std::make_unique<InputStreamComposite>(&log);
        composite->add_notify_listener(&recorder);
    }
    ~LiveComposite() {
        composite->close();
        for (size_t i = 0; i < readers_.size(); ++i)
            composite->recycle_packet_queue_reader(composite->get_sub_input_stream_info(int(i)), readers_[i]);
    }

    bool open() {
        if (!composite->open(model_.get(), 200, 3, nullptr))
            return false;
        for (int i = 0; i < composite->get_sub_input_stream_count(); ++i) {
            SubInputStreamInfo *info = composite->get_sub_input_stream_info(i);
            readers_.push_back(composite->create_packet_queue_reader(info));
            takers_.push_back(std::make_unique<PacketTaker>(readers_.back()));
            by_type_[info->get_media_type()] = takers_.back().get();
        }
        return composite->start();
    }

    std::map<AVMediaType, PacketTaker *> takers() const { return by_type_; }
    // Every queue's taker by the queue's place among the sub infos.
    std::map<int, PacketTaker *> takers_by_queue() const {
        std::map<int, PacketTaker *> out;
        for (size_t i = 0; i < takers_.size(); ++i)
            out[int(i)] = takers_[i].get();
        return out;
    }
    PacketTaker *taker(AVMediaType type) { return by_type_.at(type); }

    CaptureLog log{"", BaseLog::LOG_LEVEL_DEBUG};
    NotifyRecorder recorder;
    std::unique_ptr<InputStreamComposite> composite;

private:
    std::unique_ptr<MediaModel> model_;
    std::vector<WrapperReader<PacketWrapper> *> readers_;
    std::vector<std::unique_ptr<PacketTaker>> takers_;
    std::map<AVMediaType, PacketTaker *> by_type_;
};

// Data packets of every listed key with this serial (or a later one), at least `count` of each.
template <typename Key>
std::function<bool(const Taken<Key> &)> data_with_serial_of(int serial, size_t count, std::vector<Key> wanted,
                                                            bool or_later = false) {
    return [=](const Taken<Key> &taken) {
        for (const Key &key : wanted) {
            size_t n = 0;
            auto found = taken.find(key);
            if (found != taken.end())
                for (const TakenPacket &packet : found->second)
                    n += packet.flag == WRAPPER_FLAG_DATA &&
                         (packet.serial == serial || (or_later && packet.serial > serial));
            if (n < count)
                return false;
        }
        return true;
    };
}

std::function<bool(const TakenByType &)> data_with_serial(int serial, size_t count,
                                                          std::initializer_list<AVMediaType> types,
                                                          bool or_later = false) {
    return data_with_serial_of<AVMediaType>(serial, count, types, or_later);
}

// Successful reconnects as the demux loop reports them: result 0 with a serial.
std::vector<Notification> reconnects(const std::vector<Notification> &events) {
    std::vector<Notification> out;
    for (const Notification &event : events)
        if (event.code == NOTIFY_STREAM_RECONNECT_END && event.number(1) == 0 && event.number(3) != -1)
            out.push_back(event);
    return out;
}

bool wait_reconnected(const NotifyRecorder &recorder, size_t count, int timeout_ms) {
    return recorder.wait_until([&](const std::vector<Notification> &events) { return reconnects(events).size() >= count; },
                               timeout_ms);
}

// Takes live routes down until an input reports the lost stream, brings them back and
// waits for the first reconnect.
void take_down_until_reconnected(const InputServer &server, const NotifyRecorder &recorder,
                                 const std::string &down, const std::string &up) {
    ASSERT_EQ(server.get(down), 204);
    ASSERT_TRUE(recorder.wait_for_count(NOTIFY_STREAM_READ_ERROR, 1, 3000));
    ASSERT_EQ(server.get(up), 204);
    ASSERT_TRUE(wait_reconnected(recorder, 1, 5000));
}

const char *LIVE_ROUTES = R"({
    "/live.flv": {"live": "in_av.flv", "burst": 60000, "rate": 27000, "referer": "R"},
    "/order.ts": {"live": ["in_order_va.ts", "in_order_av.ts"], "burst": 70000, "rate": 33000},
    "/tracks.ts": {"live": ["in_tracks_vaa.ts", "in_tracks_ava.ts"], "burst": 90000, "rate": 45000},
    "/a.flv": {"live": "in_av.flv", "burst": 60000, "rate": 27000},
    "/v.flv": {"live": "in_av.flv", "burst": 60000, "rate": 6000},
    "/stalled.flv": {"live": "in_av.flv", "burst": 60000, "rate": 1},
    "/down": {"live_control": "down"},
    "/up": {"live_control": "up"},
    "/down-a": {"live_control": "down", "path": "/a.flv"},
    "/up-a": {"live_control": "up", "path": "/a.flv"}
})";

TEST(InputLiveRtmp, OpensThroughNginxAndDeliversBothStreams) {
    TestServer rtmp("rtmp_server.py", {fixture("in_av.flv")});
    ASSERT_FALSE(rtmp.url().empty()) << "nginx with the rtmp module did not come up";
    LiveComposite live({{rtmp.url(), ZAUDIO_AND_VIDEO}});
    ASSERT_TRUE(live.open());
    EXPECT_EQ(live.composite->media_model_url_type(), ZAUDIO_AND_VIDEO);
    TakenByType taken;
    int serial = live.composite->get_serial();
    ASSERT_TRUE(collect(live.takers(), taken, data_with_serial(serial, 20, {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}),
                        10000));
    for (AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}) {
        EXPECT_EQ(taken[type].front().flag, WRAPPER_FLAG_START);
        EXPECT_EQ(taken[type].back().codec_type, type);
    }
    auto start = Clock::now();
    live.composite->close();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 1000);
}

TEST(InputLiveReconnect, DownAndUpReconnectsOnceASecondUnderANewSerial) {
    InputServer server(LIVE_ROUTES, fixtures_dir());
    LiveComposite live({{server.url() + "/live.flv", ZAUDIO_AND_VIDEO}});
    ASSERT_TRUE(live.open());
    int first_serial = live.composite->get_serial();
    TakenByType taken;
    ASSERT_TRUE(collect(live.takers(), taken, data_with_serial(first_serial, 5, {AVMEDIA_TYPE_VIDEO}), 5000));

    ASSERT_EQ(server.get("/down"), 204);
    auto down = Clock::now();
    ASSERT_TRUE(live.recorder.wait_for_count(NOTIFY_STREAM_READ_ERROR, 1, 3000));
    // Each reopen starts its attempts afresh: the first HTTP open of each has number 0.
    auto reopen_starts = [&](const std::vector<Notification> &events) {
        std::vector<Clock::time_point> out;
        for (const Notification &event : events)
            if (event.code == NOTIFY_HTTP_OPEN_START && event.time > down && event.number(1) == 0)
                out.push_back(event.time);
        return out;
    };
    ASSERT_TRUE(live.recorder.wait_until([&](const auto &events) { return reopen_starts(events).size() >= 3; }, 6000));
    auto starts = reopen_starts(live.recorder.all());
    for (size_t i = 1; i < starts.size(); ++i) {
        auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(starts[i] - starts[i - 1]).count();
        EXPECT_GT(gap, 900);
        EXPECT_LT(gap, 1800);
    }
    EXPECT_TRUE(reconnects(live.recorder.all()).empty());
    // One read error report while down, not one per failed read.
    EXPECT_EQ(live.recorder.count(NOTIFY_STREAM_READ_ERROR), 1);

    ASSERT_EQ(server.get("/up"), 204);
    ASSERT_TRUE(wait_reconnected(live.recorder, 1, 4000));
    auto done = reconnects(live.recorder.all());
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].text(0), server.url() + "/live.flv");
    EXPECT_EQ(done[0].number(3), first_serial + 1);
    EXPECT_EQ(live.composite->get_serial(), first_serial + 1);
    EXPECT_GE(live.recorder.count(NOTIFY_STREAM_RECONNECT_START), 3);

    EXPECT_TRUE(collect(live.takers(), taken, data_with_serial(first_serial + 1, 5, {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}),
                        5000));
    // The server checks the referer: every request, the reopen's too, carried it and
    // none was turned away (the stream in progress is logged once it ends).
    auto requests = server.requests_of("/live.flv");
    ASSERT_GE(requests.size(), 2u);
    for (const ServedRequest &request : requests) {
        EXPECT_EQ(header(request, "Referer"), "R");
        EXPECT_NE(request.status, 403);
    }

    auto start = Clock::now();
    size_t errors = live.recorder.count(NOTIFY_STREAM_READ_ERROR);
    live.composite->close();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 500);
    EXPECT_EQ(live.recorder.count(NOTIFY_STREAM_READ_ERROR), int(errors));
}

TEST(InputLiveReconnect, EveryQueueKeepsItsStreamWhenTheStreamOrderChanges) {
    struct Case {
        std::string path;
        std::vector<AVCodecID> first_order;
    } cases[] = {
        // Served video first, then audio first.
        {"/order.ts", {AV_CODEC_ID_H264, AV_CODEC_ID_AAC}},
        // Two audio tracks: each keeps its queue, also when the video moves between them.
        {"/tracks.ts", {AV_CODEC_ID_H264, AV_CODEC_ID_AAC, AV_CODEC_ID_MP3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        InputServer server(LIVE_ROUTES, fixtures_dir());
        LiveComposite live({{server.url() + c.path, ZAUDIO_AND_VIDEO}});
        ASSERT_TRUE(live.open());
        std::vector<int> queues;
        std::vector<AVCodecID> order;
        for (int i = 0; i < live.composite->get_sub_input_stream_count(); ++i) {
            queues.push_back(i);
            order.push_back(live.composite->get_sub_input_stream_info(i)->get_codec_parameters()->codec_id);
        }
        ASSERT_EQ(order, c.first_order);
        int serial = live.composite->get_serial();
        Taken<int> taken;
        ASSERT_TRUE(collect(live.takers_by_queue(), taken, data_with_serial_of(serial, 5, queues), 5000));
        ASSERT_NO_FATAL_FAILURE(take_down_until_reconnected(server, live.recorder, "/down", "/up"));
        // Now served with the audio first; each queue still gets only its own stream.
        taken.clear();
        ASSERT_TRUE(collect(live.takers_by_queue(), taken, data_with_serial_of(serial + 1, 10, queues), 6000));
        for (int queue : queues) {
            for (const TakenPacket &packet : taken[queue]) {
                if (packet.flag == WRAPPER_FLAG_DATA) {
                    EXPECT_EQ(packet.codec_id, c.first_order[queue]) << "queue " << queue;
                }
            }
        }
    }
}

TEST(InputLiveReconnect, InputsThatDidNotReconnectStampTheNewSerialToo) {
    // /v.flv trickles well below real time: its one stream must outlast the
    // other's reconnect however slow the machine, or its own end would
    // reconnect it too.
    InputServer server(LIVE_ROUTES, fixtures_dir());
    LiveComposite live({{server.url() + "/v.flv", ZVIDEO}, {server.url() + "/a.flv", ZAUDIO}});
    ASSERT_TRUE(live.open());
    ASSERT_EQ(live.composite->media_model_url_type(), ZAUDIO_AND_VIDEO);
    int serial = live.composite->get_serial();
    TakenByType taken;
    ASSERT_TRUE(collect(live.takers(), taken, data_with_serial(serial, 5, {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}), 5000));
    ASSERT_NO_FATAL_FAILURE(take_down_until_reconnected(server, live.recorder, "/down-a", "/up-a"));
    // The video input never lost its connection, yet its packets carry the raised serial.
    taken.clear();
    EXPECT_TRUE(collect(live.takers(), taken, data_with_serial(serial + 1, 5, {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}),
                        5000));
}

TEST(InputLiveReconnect, AStalledInputDoesNotHoldUpAnotherInputsReconnect) {
    // After its burst /stalled.flv sends next to nothing: the video input sits in
    // a read that does not end, while the audio input goes down and comes back.
    InputServer server(LIVE_ROUTES, fixtures_dir());
    LiveComposite live({{server.url() + "/stalled.flv", ZVIDEO}, {server.url() + "/a.flv", ZAUDIO}});
    ASSERT_TRUE(live.open());
    int serial = live.composite->get_serial();
    TakenByType taken;
    ASSERT_TRUE(collect(live.takers(), taken, data_with_serial(serial, 5, {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}), 5000));
    ASSERT_EQ(server.get("/down-a"), 204);
    ASSERT_TRUE(live.recorder.wait_for_count(NOTIFY_STREAM_READ_ERROR, 1, 3000));
    ASSERT_EQ(server.get("/up-a"), 204);
    ASSERT_TRUE(wait_reconnected(live.recorder, 1, 5000));
    EXPECT_EQ(live.composite->get_serial(), serial + 1);
    taken.clear();
    EXPECT_TRUE(collect(live.takers(), taken, data_with_serial(serial + 1, 5, {AVMEDIA_TYPE_AUDIO}), 5000));
}

TEST(InputLiveReconnect, SeeksRacingReconnectsNeverLeaveAnInputBehind) {
    // A live model over local files: each input reaches its end within moments, takes
    // that as a lost connection and reopens about once a second, while seeks go on.
    LiveComposite live({{fixture("in_video_rotated.mp4"), ZVIDEO}, {fixture("in_audio_only.m4a"), ZAUDIO}});
    ASSERT_TRUE(live.open());
    std::atomic<bool> running{true};
    std::atomic<int> seeks{0};
    std::thread seeker([&] {
        while (running.load()) {
            long actual = 0;
            live.composite->seek(1000 * (seeks.load() % 5), seeks.fetch_add(1) % 2 == 0, actual);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::thread reader([&] {
        TakenByType taken;
        collect(live.takers(), taken, [&](const TakenByType &) { return !running.load(); }, 20000);
    });
    bool raced = wait_reconnected(live.recorder, 2, 6000);
    running = false;
    seeker.join();
    reader.join();
    ASSERT_TRUE(raced);
    EXPECT_GT(seeks.load(), 20);
    // The next reconnect after the seeks: both inputs go on with its serial (or that
    // of a reconnect after it).
    size_t before = reconnects(live.recorder.all()).size();
    ASSERT_TRUE(wait_reconnected(live.recorder, before + 1, 4000));
    int announced = static_cast<int>(reconnects(live.recorder.all()).back().number(3));
    EXPECT_GE(live.composite->get_serial(), announced);
    TakenByType taken;
    EXPECT_TRUE(collect(live.takers(), taken,
                        data_with_serial(announced, 3, {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}, true), 10000));
}

}  // namespace
}  // namespace ZMedia::test
