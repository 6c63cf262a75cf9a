// Quality reports posted to the scripted HTTPS server with a test CA: the
// body as the server got it, the hooks' keys, the play guard, retries,
// failures, the queue's cap, text that is not UTF-8, masking, and reporting
// turned off.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "apm_rig.h"
#include "eventually.h"
#include "input_harness.h"
#include "module/stream/format_options.h"

namespace ZMedia::test {
namespace {

using nlohmann::json;

const char *const URL_A = "https://cdn.example/a/q1.m3u8";
const char *const URL_B = "https://cdn.example/a/q3.m3u8";
const char *const NUMBER = "#";  // any decimal number

bool is_decimal(const std::string &text) {
    size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

const std::vector<std::string> COMMON_KEYS{
    "event_id",  "network_type", "device_model", "device_os",       "device_os_version",
    "device_id", "device_manufacturer", "author_id", "url",         "is_live",
    "session_id", "zplayer_version", "timestamp", "app_id",          "app_version"};

// Every value a string, the common keys with the rig's records, and exactly `extra` beside them.
void expect_event(const json &event, const std::string &id, const std::map<std::string, std::string> &extra,
                  const std::string &url) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(event.is_object());
    for (auto &[key, value] : event.items())
        EXPECT_TRUE(value.is_string()) << key;
    EXPECT_EQ(event.size(), COMMON_KEYS.size() + extra.size());
    for (const std::string &key : COMMON_KEYS)
        EXPECT_TRUE(event.contains(key)) << key;
    EXPECT_EQ(event.value("event_id", ""), id);
    EXPECT_EQ(event.value("network_type", ""), "unknown");
    EXPECT_EQ(event.value("device_model", ""), "Model X");
    EXPECT_EQ(event.value("device_os", ""), "OpenHarmony");
    EXPECT_EQ(event.value("device_os_version", ""), "5.0.1");
    EXPECT_EQ(event.value("device_id", ""), "dev-1");
    EXPECT_EQ(event.value("device_manufacturer", ""), "Maker");
    EXPECT_EQ(event.value("author_id", ""), "author-9");
    EXPECT_EQ(event.value("app_id", ""), "app.id");
    EXPECT_EQ(event.value("app_version", ""), "2.3.4");
    EXPECT_EQ(event.value("zplayer_version", ""), "1.0.7");
    EXPECT_EQ(event.value("url", ""), url);
    EXPECT_EQ(event.value("is_live", ""), "0");
    EXPECT_TRUE(is_decimal(event.value("session_id", "")));
    EXPECT_TRUE(is_decimal(event.value("timestamp", "")));
    for (auto &[key, value] : extra) {
        if (value == NUMBER)
            EXPECT_TRUE(is_decimal(event.value(key, ""))) << key << "=" << event.value(key, "");
        else
            EXPECT_EQ(event.value(key, "?"), value) << key;
    }
}

struct Hook {
    std::string name;
    std::function<void(ZPlayerAPM &)> call;
    std::string event;  // "" when the hook makes none
    std::map<std::string, std::string> keys;
    std::string url = URL_A;
};

TEST(ApmReports, EveryHookPostsItsKeysInOneSortedCompactBatchOfStrings) {
    ApmRig rig;
    auto model = make_model({{URL_A, 1}, {URL_B, 3, false}}, false, &rig.log);
    const std::string AV = "ZAUDIO_AND_VIDEO";
    const std::vector<Hook> hooks = {
        {"play start", [&](ZPlayerAPM &a) { a.on_play_start(false, model.get()); }, "player.play_start",
         {{"url_type", AV}}},
        {"http open start", [](ZPlayerAPM &a) { a.on_http_open_start(0); }, "player.http_start",
         {{"retry_time", "0"}, {"url_type", AV}}},
        {"http open end", [](ZPlayerAPM &a) { a.on_http_open_end(0, 206, 0); }, "player.http_end",
         {{"retry_time", "0"}, {"url_type", AV}, {"error", "0"}, {"http_code", "206"}, {"elapsed_time", NUMBER}}},
        {"tcp open start", [](ZPlayerAPM &a) { a.on_tcp_open_start(1); }, "player.tcp_start",
         {{"retry_time", "1"}, {"url_type", AV}}},
        {"tcp open end", [](ZPlayerAPM &a) { a.on_tcp_open_end(1, "10.0.0.7", 443, -110); }, "player.tcp_end",
         {{"retry_time", "1"}, {"url_type", AV}, {"ip", "10.0.0.7"}, {"port", "443"}, {"error", "-110"},
          {"elapsed_time", NUMBER}}},
        {"first frame", [](ZPlayerAPM &a) { EXPECT_GE(a.on_first_frame(), 0); }, "player.play_end",
         {{"elapsed_time", NUMBER}, {"error_code", "0"}}},
        {"buffer start", [](ZPlayerAPM &a) { a.on_buffer_start(PlayerStateEnum::PLAYING); }, "player.buffer_start",
         {{"player_state", "PLAYING"}}},
        {"buffer end", [](ZPlayerAPM &a) { a.on_buffer_end(); }, "player.buffer_end",
         {{"elapsed_time", NUMBER}, {"player_state", "PLAYING"}}},
        {"seek start", [](ZPlayerAPM &a) { a.on_seek_start(SEEK_TYPE_ACCURATE); }, "player.seek_start",
         {{"seek_mode", "ACCURATE"}}},
        {"seek failed", [](ZPlayerAPM &a) { a.on_seek_end(true); }, "player.seek_end",
         {{"result", "failed"}, {"elapsed_time", NUMBER}, {"seek_mode", "ACCURATE"}}},
        {"seek succeeded", [](ZPlayerAPM &a) { a.on_seek_end(false); }, "player.seek_end",
         {{"result", "success"}, {"elapsed_time", NUMBER}, {"seek_mode", "ACCURATE"}}},
        {"switch before the first drawn quality", [](ZPlayerAPM &a) { a.on_switch_quality_start(3, true); }, "", {}},
        {"first drawn quality", [](ZPlayerAPM &a) { a.on_switch_quality_end(1, NOTIFY_VIDEO_QUALITY_CHANGED); },
         "", {}},
        {"switch start", [](ZPlayerAPM &a) { a.on_switch_quality_start(3, true); }, "player.switch_quality_start",
         {{"old_quality", "1"}, {"new_quality", "3"}, {"immediately", "1"}, {"user_type", "main"},
          {"url_type", AV}}},
        {"switch applied", [](ZPlayerAPM &a) { a.on_switch_quality_end(3, NOTIFY_VIDEO_QUALITY_CHANGED); },
         "player.switch_quality_end",
         {{"old_quality", "1"}, {"new_quality", "3"}, {"user_type", "main"}, {"url_type", AV},
          {"immediately", "1"}, {"elapsed_time", NUMBER}, {"result", "success"}},
         URL_B},
        {"switch failed", [](ZPlayerAPM &a) { a.on_switch_quality_end(5, NOTIFY_QUALITY_SWITCH_FAILED); },
         "player.switch_quality_end",
         {{"old_quality", "3"}, {"new_quality", "5"}, {"user_type", "main"}, {"url_type", AV},
          {"immediately", "1"}, {"elapsed_time", NUMBER}, {"result", "failed"}},
         "unknown"},
        {"switch canceled", [](ZPlayerAPM &a) { a.on_switch_quality_end(1, NOTIFY_QUALITY_SWITCH_CANCELED); },
         "player.switch_quality_end",
         {{"old_quality", "3"}, {"new_quality", "1"}, {"user_type", "main"}, {"url_type", AV},
          {"immediately", "1"}, {"elapsed_time", NUMBER}, {"result", "cancel"}}},
        {"switch later", [](ZPlayerAPM &a) { a.on_switch_quality_end(1, NOTIFY_QUALITY_SWITCH_RETRY_LATER); },
         "player.switch_quality_end",
         {{"old_quality", "3"}, {"new_quality", "1"}, {"user_type", "main"}, {"url_type", AV},
          {"immediately", "1"}, {"elapsed_time", NUMBER}, {"result", "retry_later"}}},
        {"switch end of another code", [](ZPlayerAPM &a) { a.on_switch_quality_end(1, NOTIFY_STREAM_OPENED); },
         "player.switch_quality_end",
         {{"old_quality", "3"}, {"new_quality", "1"}, {"user_type", "main"}, {"url_type", AV},
          {"immediately", "1"}, {"elapsed_time", NUMBER}}},
        {"resume of a paused start", [](ZPlayerAPM &a) { a.on_resume_render(true); }, "", {}},
        {"open error", [](ZPlayerAPM &a) { a.on_play_end(-5); }, "player.play_end",
         {{"elapsed_time", NUMBER}, {"error_code", "-5"}}},
        {"stop", [](ZPlayerAPM &a) { a.on_stop(); }, "player.stop", {}},
        {"release", [](ZPlayerAPM &a) { a.on_release(); }, "player.release", {}},
        {"end", [](ZPlayerAPM &a) { a.on_end(); }, "player.end", {}},
    };
    rig.apm->start();
    rig.apm->start_sender();
    std::vector<const Hook *> made;
    for (const Hook &hook : hooks) {
        hook.call(*rig.apm);
        if (!hook.event.empty())
            made.push_back(&hook);
    }
    rig.apm->stop();

    std::vector<ServedRequest> requests = rig.requests();
    ASSERT_FALSE(requests.empty());
    for (const ServedRequest &request : requests) {
        EXPECT_EQ(header(request, "Content-Type"), "application/json");
        EXPECT_EQ(header(request, "x-log-apiversion"), "0.6.0");
        EXPECT_EQ(header(request, "x-log-bodyrawsize"), "1234");
        json batch = json::parse(request.body, nullptr, false);
        ASSERT_FALSE(batch.is_discarded()) << request.body;
        EXPECT_EQ(batch.size(), 1u);
        ASSERT_TRUE(batch["__logs__"].is_array());
        // Keys in byte order, no white space: the compact dump of the parsed body.
        EXPECT_EQ(request.body, batch.dump());
    }
    std::vector<json> events = rig.events();
    ASSERT_EQ(events.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(made[i]->name);
        expect_event(events[i], made[i]->event, made[i]->keys, made[i]->url);
        EXPECT_EQ(events[i]["session_id"], events[0]["session_id"]);
    }
}

TEST(ApmReports, ItemPlaysAndNewPlaysKeepTheirOwnValues) {
    ApmRig rig;
    auto live = make_model({{URL_A, 1}}, true, &rig.log);
    auto other = make_model({{URL_B, 2, true, ZVIDEO, "second"}}, false, &rig.log);
    rig.apm->start();
    rig.apm->start_sender();
    rig.apm->on_play_start(false, live.get());
    rig.apm->sync_network_type(NETWORK_TYPE_WIFI);
    rig.apm->on_stop();
    rig.apm->on_play_item_play_start(false, live.get());
    rig.apm->sync_network_type(static_cast<NetworkType>(5));
    rig.apm->on_first_frame();
    rig.apm->on_play_start(false, other.get());
    rig.apm->on_seek_start(SEEK_TYPE_NORMAL);
    rig.apm->stop();
    std::vector<json> events = rig.events();
    ASSERT_EQ(events.size(), 6u);
    const std::vector<std::string> ids{"player.play_start", "player.stop", "player.item_play_start",
                                       "player.item_play_end", "player.play_start", "player.seek_start"};
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(events[i]["event_id"], ids[i]);
    EXPECT_EQ(events[0]["is_live"], "1");
    EXPECT_EQ(events[1]["is_live"], "1");
    EXPECT_EQ(events[1]["network_type"], "WIFI");
    EXPECT_EQ(events[2]["is_live"], "0") << "an item play never counts as live";
    EXPECT_EQ(events[3]["network_type"], "");
    EXPECT_EQ(events[3]["error_code"], "0");
    EXPECT_EQ(events[1]["session_id"], events[0]["session_id"]);
    EXPECT_NE(events[2]["session_id"], events[0]["session_id"]);
    EXPECT_EQ(events[3]["session_id"], events[2]["session_id"]);
    EXPECT_NE(events[4]["session_id"], events[2]["session_id"]);
    EXPECT_EQ(events[3]["url"], URL_A) << "queued events keep the play they were made in";
    EXPECT_EQ(events[4]["url"], URL_B);
    EXPECT_EQ(events[4]["url_type"], "ZVIDEO");
    EXPECT_EQ(events[5]["seek_mode"], "NORMAL");
}

TEST(ApmReports, NoSelectedStreamMeansNoEvents) {
    ApmRig rig;
    auto unselected = make_model({{URL_A, 1, false}}, false, &rig.log);
    rig.apm->start();
    rig.apm->start_sender();
    // Nothing played yet.
    rig.apm->on_stop();
    rig.apm->on_seek_start(SEEK_TYPE_NORMAL);
    rig.apm->on_play_start(false, unselected.get());
    rig.apm->on_http_open_start(0);
    rig.apm->on_buffer_start(PlayerStateEnum::PREPARE);
    rig.apm->on_first_frame();
    rig.apm->on_release();
    rig.apm->stop();
    EXPECT_TRUE(rig.requests().empty()) << "an empty queue posts nothing";
}

int send_attempts(ApmRig &rig) {
    int attempts = 0;
    for (auto &[level, line] : rig.log.lines())
        attempts += line.find("send event start") != std::string::npos;
    return attempts;
}

TEST(ApmReports, AFailedPostIsRepeatedIdenticallyWhileNewerEventsWait) {
    for (int status : {204, 500}) {
        SCOPED_TRACE(status);
        ApmRig rig("{\"fail\": [2, " + std::to_string(status) + "], \"status\": 200}");
        auto model = make_model({{URL_A, 1}}, false, &rig.log);
        rig.apm->start();
        rig.apm->on_play_start(false, model.get());
        rig.apm->on_stop();
        rig.apm->start_sender();
        ASSERT_EQ(rig.wait_requests(1).size(), 1u);
        // Queued after the first batch left.
        rig.apm->on_release();
        std::vector<ServedRequest> requests = rig.wait_requests(4);
        ASSERT_EQ(requests.size(), 4u);
        EXPECT_EQ(requests[0].status, status);
        EXPECT_EQ(requests[1].status, status);
        EXPECT_EQ(requests[2].status, 200);
        EXPECT_EQ(requests[1].body, requests[0].body);
        EXPECT_EQ(requests[2].body, requests[0].body);
        // Retried no sooner than 50 ticks.
        EXPECT_GE(requests[1].time - requests[0].time, 50 * ApmRig::TICK_MS / 1000.0);
        json last = json::parse(requests[3].body);
        ASSERT_EQ(last["__logs__"].size(), 1u);
        EXPECT_EQ(last["__logs__"][0]["event_id"], "player.release");
        rig.apm->stop();
    }
}

TEST(ApmReports, StopWhileRetryingPostsTheHeldBatchOnceMore) {
    ApmRig rig(R"({"status": 500})");
    auto model = make_model({{URL_A, 1}}, false, &rig.log);
    rig.apm->start();
    rig.apm->on_play_start(false, model.get());
    rig.apm->start_sender();
    ASSERT_GE(rig.wait_requests(1).size(), 1u);
    rig.apm->on_stop();
    const size_t before = rig.requests().size();
    rig.apm->stop();
    std::vector<ServedRequest> requests = rig.requests();
    // The stop's own attempt, and at most one retry that was already due.
    EXPECT_GE(requests.size(), before + 1);
    EXPECT_LE(requests.size(), before + 2);
    for (const ServedRequest &request : requests)
        EXPECT_EQ(request.body, requests[0].body) << "the newer event is not sent";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(rig.requests().size(), requests.size()) << "nothing after the stop";
}

TEST(ApmReports, UnreachableOrUntrustedEndpointsCountAsFailures) {
    struct Case {
        std::string name;
        std::string route;
        std::function<void(ApmRig &)> configure;
        bool reaches_server;
    } cases[] = {
        {"wrong host name for the certificate", R"({"status": 200})",
         [](ApmRig &rig) {
             std::string url = rig.report_url();
             rig.apm->set_remote_address(url.replace(url.find("127.0.0.1"), 9, "localhost"));
         },
         false},
        {"a CA that did not sign the server's certificate", R"({"status": 200})",
         [](ApmRig &rig) { rig.apm->set_ca_file(DEFAULT_CA_FILE); }, false},
        {"a server that stalls past the time-out", R"({"size": 64, "drop_after": 0, "stall": 5})",
         [](ApmRig &) {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ApmRig rig(c.route);
        auto model = make_model({{URL_A, 1}}, false, &rig.log);
        c.configure(rig);
        rig.apm->start();
        rig.apm->on_play_start(false, model.get());
        rig.apm->start_sender();
        // One event: a second attempt is a retry, so the first failed.
        EXPECT_TRUE(eventually([&] { return send_attempts(rig) >= 2; }, 15000));
        auto started = std::chrono::steady_clock::now();
        rig.apm->stop();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
            << "a stop waits for bounded attempts";
        if (c.reaches_server)
            EXPECT_GE(rig.requests().size(), 2u);
        else
            EXPECT_TRUE(rig.requests().empty()) << "only a verified peer gets the body";
    }
}

TEST(ApmReports, AFullQueueDropsItsOldestEvents) {
    ApmRig rig;
    auto model = make_model({{URL_A, 1}}, false, &rig.log);
    rig.apm->set_queue_limit(3);
    rig.apm->start();
    rig.apm->on_play_start(false, model.get());
    for (int i = 0; i < 5; ++i)
        rig.apm->on_http_open_start(i);
    rig.apm->start_sender();
    rig.apm->stop();
    std::vector<json> events = rig.events();
    ASSERT_EQ(events.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(events[i]["retry_time"], std::to_string(i + 2));
    int warnings = 0;
    for (auto &[level, line] : rig.log.lines())
        warnings += line.find("queue full") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "one warning for the cycle";
}

TEST(ApmReports, TextThatIsNotUtf8AndSecretsInUrls) {
    struct Case {
        std::string url;
        std::string arrives;
    } cases[] = {
        {"/data/media/caf\xe9.mp4", "/data/media/caf\xef\xbf\xbd.mp4"},
        {"https://user:secret@cdn.example/v.m3u8?token=abc", "https://***@cdn.example/v.m3u8?***"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        ApmRig rig;
        auto model = make_model({{c.url, 1}}, false, &rig.log);
        rig.apm->start();
        rig.apm->start_sender();
        rig.apm->on_play_start(false, model.get());
        rig.apm->stop();
        std::vector<json> events = rig.events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["url"], c.arrives);
    }
}

TEST(ApmReports, AnEmptyEndpointTurnsReportingOff) {
    ApmRig rig(R"({"status": 200})", false);
    auto model = make_model({{URL_A, 1}}, false, &rig.log);
    const int threads = thread_count();
    rig.apm->start();
    rig.apm->start_sender();
    EXPECT_EQ(thread_count(), threads) << "no sender thread";
    rig.apm->on_play_start(false, model.get());
    rig.apm->on_stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(rig.apm->on_first_frame(), 20) << "the first-frame time still counts";
    rig.apm->stop();
    EXPECT_TRUE(rig.requests().empty());
}

TEST(ApmReports, APlayerReleasedBeforeItsFirstPrepareNeverWaits) {
    ApmRig rig;
    rig.apm->start();
    rig.apm->stop();
    rig.apm->stop();
    rig.apm.reset();
    EXPECT_TRUE(rig.requests().empty());
}

TEST(ApmReports, HooksFromManyThreads) {
    ApmRig rig;
    auto model = make_model({{URL_A, 1}, {URL_B, 3}}, false, &rig.log);
    rig.apm->start();
    rig.apm->start_sender();
    rig.apm->on_play_start(false, model.get());
    constexpr int THREADS = 4, ROUNDS = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&rig, &model, t] {
            for (int i = 0; i < ROUNDS; ++i) {
                switch (t) {
                case 0:
                    rig.apm->on_http_open_start(i);
                    rig.apm->on_http_open_end(i, 200, 0);
                    break;
                case 1:
                    rig.apm->on_buffer_start(PlayerStateEnum::PLAYING);
                    rig.apm->on_buffer_end();
                    break;
                case 2:
                    rig.apm->on_switch_quality_end(i % 2 ? 3 : 1, NOTIFY_VIDEO_QUALITY_CHANGED);
                    rig.apm->on_resume_render(true);
                    break;
                default:
                    rig.apm->sync_network_type(NETWORK_TYPE_MOBILE);
                    rig.apm->on_play_start(false, model.get());
                    break;
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    rig.apm->stop();
    std::vector<json> events = rig.events();
    int opens = 0, buffers = 0;
    for (const json &event : events) {
        opens += event["event_id"] == "player.http_start" || event["event_id"] == "player.http_end";
        buffers += event["event_id"] == "player.buffer_start" || event["event_id"] == "player.buffer_end";
    }
    EXPECT_EQ(opens, 2 * ROUNDS);
    EXPECT_EQ(buffers, 2 * ROUNDS);
}

}  // namespace
}  // namespace ZMedia::test
