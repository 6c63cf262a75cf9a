// The quality reports of a playing player, posted to a stand-in of the log
// service: the identity the player was made with, the events of a real play.
#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/model/media_model.h"
#include "component/apm/z_player_apm.h"
#include "eventually.h"
#include "harmony/player/z_harmony_player.h"
#include "recording_sink.h"
#include "report_server.h"
#include "test_env.h"

namespace ZMedia {
namespace {

using nlohmann::json;
using test::eventually;
using test::RecordingSink;
using test::ReportServer;

constexpr int TICK_MS = 2;

// A player whose reports go to the report server.
class ReportingPlayer : public ZHarmonyPlayer {
public:
    // The base class is built first, then its apm module is pointed at the local server. This
    // happens before init() and any play, so the first event already goes there.
    ReportingPlayer(std::unique_ptr<IReportSink> sink, PlayerIdentity identity, const ReportServer &server)
        : ZHarmonyPlayer(std::move(sink), "", 2, std::move(identity)) {
        modules_.apm->set_remote_address(server.report_url());
        modules_.apm->set_ca_file(server.ca_file());
        modules_.apm->set_tick_ms(TICK_MS);
    }
};

// The values reappear in the events under their own keys, such as "dev-7" as device_id and "Desk
// 3" as device_model. A changed value here needs the same change in the identity table of the
// first test. The number 14 is not compared there.
PlayerIdentity test_identity() {
    PlayerIdentity identity;
    identity.device = std::make_unique<DeviceInfomation>("harmony", "dev-7", "Desk 3", "Maker Co", "5.1.0", 14);
    identity.app = std::make_unique<AppInformation>("com.example.app", "3.2.1", "author-5");
    identity.version = "2.0.0";
    return identity;
}

std::unique_ptr<MediaModel> audio_model(const std::string &url, BaseLog *log) {
    auto streams = new std::list<StreamElement *>();
    streams->push_back(new StreamElement(ZAUDIO, 0, url, "main", true, "", "", VIDEO_RENDER_TYPE_PLAIN,
                                         StreamElement::URL_METHOD_DEFAULT, log));
    return std::make_unique<MediaModel>(streams, nullptr, false, log);
}

// An event without an id adds an empty string instead of being skipped, so the names keep the
// positions of the events.
std::vector<std::string> names_of(const std::vector<json> &events) {
    std::vector<std::string> names;
    for (const json &event : events)
        names.push_back(event.value("event_id", ""));
    return names;
}

class PlayerQualityReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingSink>();
        sink_ = owned.get();
        player_ = std::make_unique<ReportingPlayer>(std::move(owned), test_identity(), reports_);
        ASSERT_TRUE(player_->init());
    }
    void TearDown() override { player_->uninit(); }

    // Searches the whole history, so a state that was soon followed by another still counts. The
    // price is that a state entered earlier satisfies it at once; waiting for a repeat needs
    // entered().
    bool reaches(int state) {
        return eventually([&] {
            auto states = sink_->states();
            return std::find(states.begin(), states.end(), state) != states.end();
        });
    }
    int entered(int state) {
        auto states = sink_->states();
        return static_cast<int>(std::count(states.begin(), states.end(), state));
    }

    // The servers are declared before the player, so they are destroyed after it and can still
    // answer while it goes away.
    ReportServer reports_;
    // The route table marks one path as a black hole, used by the test of an open that doesn't
    // finish; the other media comes from the fixture directory.
    test::InputServer media_{R"({"/hole.m4a": {"blackhole": true}})", test::fixtures_dir()};
    RecordingSink *sink_ = nullptr;
    std::unique_ptr<ReportingPlayer> player_;
};

TEST_F(PlayerQualityReportTest, EveryEventCarriesTheIdentityAndThePlay) {
    const std::string url = media_.url() + "/player_audio_2s.m4a";
    // Set before the play, so that player.play_start already carries WIFI. The change to MOBILE
    // comes before stop(), so stop and release carry the new type.
    player_->sync_network_type(NETWORK_TYPE_WIFI);
    ASSERT_TRUE(player_->play_media_model(audio_model(url, player_->get_base_log()), 0, false));
    ASSERT_TRUE(reaches(7));
    player_->seek(500);
    // State 4 was entered once before the end of the play, so reaches(4) would return at once. The
    // second entry shows that the seek brought the play back.
    ASSERT_TRUE(eventually([&] { return entered(4) >= 2; }));
    player_->sync_network_type(NETWORK_TYPE_MOBILE);
    player_->stop();
    ASSERT_TRUE(reaches(9));
    // The events are read next without any wait, so the test counts on uninit() having delivered
    // the last batch.
    player_->uninit();

    std::vector<json> events = reports_.events();
    ASSERT_FALSE(events.empty());
    const std::vector<std::pair<const char *, std::string>> identity = {
        {"device_os", "harmony"},       {"device_id", "dev-7"},     {"device_model", "Desk 3"},
        {"device_manufacturer", "Maker Co"}, {"device_os_version", "5.1.0"}, {"app_id", "com.example.app"},
        {"app_version", "3.2.1"},       {"author_id", "author-5"},  {"zplayer_version", "2.0.0"},
        {"url", url},                   {"is_live", "0"},
    };
    // The session id isn't known in advance; the first event supplies it and all the others must
    // agree with it.
    const std::string session = events.front().value("session_id", "");
    EXPECT_FALSE(session.empty());
    for (const json &event : events) {
        // A missing key yields "(none)", which matches no expected value, so an absent field fails
        // with a readable message.
        for (const auto &[key, value] : identity)
            EXPECT_EQ(event.value(key, "(none)"), value) << key << " of " << event.dump();
        EXPECT_EQ(event.value("session_id", ""), session) << event.dump();
    }

    // Each hook once in the play's order; the open's connection events come
    // from the input through the player.
    const std::vector<std::string> order = {"player.play_start", "player.http_start", "player.tcp_start",
                                            "player.tcp_end",    "player.http_end",   "player.buffer_end",
                                            "player.seek_start", "player.seek_end",   "player.stop",
                                            "player.release"};
    std::vector<std::string> names = names_of(events);
    auto at = names.begin();
    for (const std::string &name : order) {
        // The search starts at the previous match, so an event that occurs only before its
        // predecessor is not found. Other events may lie in between.
        at = std::find(at, names.end(), name);
        ASSERT_NE(at, names.end()) << name << " missing or out of order";
    }
    // Event, key, value: the values the play itself gives.
    const std::vector<std::vector<std::string>> values = {
        {"player.play_start", "network_type", "WIFI"}, {"player.seek_end", "result", "success"},
        {"player.http_end", "http_code", "200"},       {"player.tcp_end", "ip", "127.0.0.1"},
        {"player.stop", "network_type", "MOBILE"},     {"player.release", "network_type", "MOBILE"},
    };
    // Checks each event with a listed id, not just the first. A row whose event never came would
    // pass unnoticed here, but all these ids are also in the order list above, which requires
    // them.
    for (const json &event : events) {
        for (const auto &row : values) {
            if (event.value("event_id", "") == row[0]) {
                EXPECT_EQ(event.value(row[1], "(none)"), row[2]) << row[0] << " " << row[1];
            }
        }
    }
}

TEST_F(PlayerQualityReportTest, TheLastBatchHoldsWhatTheLoopReportedWhileReleasing) {
    const std::string url = media_.url() + "/hole.m4a";
    ASSERT_TRUE(player_->play_media_model(audio_model(url, player_->get_base_log()), 0, false));
    // In a normal play 2 is followed by 4. Here the open gets no answer, so uninit() meets it
    // while it is still running.
    ASSERT_TRUE(reaches(2));
    // The open gives up on the loop after the release: its end is reported there.
    player_->uninit();

    std::vector<std::string> names = names_of(reports_.events());
    EXPECT_NE(std::find(names.begin(), names.end(), "player.release"), names.end());
    std::vector<json> events = reports_.events();
    auto end = std::find_if(events.begin(), events.end(),
                            [](const json &e) { return e.value("event_id", "") == "player.play_end"; });
    // Stops the test before the iterator is dereferenced below.
    ASSERT_NE(end, events.end()) << "the interrupted open's end was not sent";
    // The default is "0", so an end without an error code fails just like one that reports
    // success.
    EXPECT_NE(end->value("error_code", "0"), "0");
}

}  // namespace
}  // namespace ZMedia
