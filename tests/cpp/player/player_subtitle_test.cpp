// Subtitles of a play: downloaded from the scripted server into the player's
// cache directory and parsed as the prepare and the subtitle command ask,
// reported to the dispatcher, and gone with the teardown.
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "eventually.h"
#include "input_server.h"
#include "recording_item.h"
#include "recording_player.h"
#include "scripted_server.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

using S = PlayerStateEnum;
using Results = std::vector<std::pair<std::string, int64_t>>;

const char *ROUTES = R"({
    "/a.srt": {"body": "1\n00:00:00,000 --> 00:00:01,000\nFirst\n\n"},
    "/b.srt": {"body": "1\n00:00:00,500 --> 00:00:01,500\nSecond\n\n"},
    "/gone.srt": {"status": 404},
    "/cues.srt": {"body": "1\n00:00:00,200 --> 00:00:00,800\nOne\n\n2\n00:00:01,100 --> 00:00:01,600\nTwo\n\n"}
})";

struct Subtitle {
    std::string name;
    std::string path;
    bool selected;
};

std::unique_ptr<MediaModel> model_with(URLType type, const std::string &media_url, const std::string &server,
                                       const std::vector<Subtitle> &subtitles, BaseLog *log) {
    auto *streams = new std::list<StreamElement *>;
    streams->push_back(new StreamElement(type, 0, media_url, "main", true, "", "", VIDEO_RENDER_TYPE_PLAIN,
                                         StreamElement::URL_METHOD_DEFAULT, log));
    auto *elements = new std::list<SubtitleElement *>;
    for (const Subtitle &s : subtitles)
        elements->push_back(new SubtitleElement(s.name, server + s.path, "", s.selected, log));
    return std::make_unique<MediaModel>(streams, elements, false, log);
}

// The name and result of each report of one code, in order.
Results results_of(const RecordingPlayer &player, NotifyType code) {
    Results results;
    for (const PlayerEvent &event : player.events_of(code))
        results.emplace_back(event.texts.empty() ? "" : event.texts[0],
                             event.numbers.empty() ? -1 : event.numbers[0]);
    return results;
}

class SubtitlePlay : public ::testing::Test {
protected:
    std::filesystem::path cache() const { return local_.path() / "subtitle"; }
    std::unique_ptr<MediaModel> model(const std::vector<Subtitle> &subtitles) {
        return model_with(ZAUDIO, server_.url() + "/player_audio_2s.m4a", server_.url(), subtitles,
                          player_.get_base_log());
    }
    // Sound and picture: the render thread runs, the canvas follows the cues.
    std::unique_ptr<MediaModel> av_model(const std::vector<Subtitle> &subtitles) {
        return model_with(ZAUDIO_AND_VIDEO, server_.url() + "/player_av_2s.mp4", server_.url(), subtitles,
                          player_.get_base_log());
    }
    std::vector<std::string> texts_of(NotifyType code) const {
        std::vector<std::string> texts;
        for (const PlayerEvent &event : player_.events_of(code))
            texts.push_back(event.texts.empty() ? "(none)" : event.texts[0]);
        return texts;
    }
    // Until the dispatcher heard `count` load results.
    bool loads_reach(size_t count) {
        return player_.wait_event(NOTIFY_SUBTITLE_LOAD_RESULT, static_cast<int>(count));
    }
    bool parses_reach(size_t count) {
        return player_.wait_event(NOTIFY_SUBTITLE_DECODE_RESULT, static_cast<int>(count));
    }

    InputServer server_{ROUTES, fixtures_dir()};
    TempDir local_;
    RecordingPlayer player_{local_.path().string()};
};

struct LoadCase {
    std::string name;
    std::vector<Subtitle> subtitles;
    // What is asked once the play is prepared; a subtitle name, or none.
    std::vector<std::string> changes;
    Results loads;
    Results parses;
};

void PrintTo(const LoadCase &c, std::ostream *out) { *out << c.name; }

class SubtitleLoads : public SubtitlePlay, public ::testing::WithParamInterface<LoadCase> {};

// The prepare loads the selected subtitle, each change the one it names;
// every load and parse reaches the dispatcher, and the stop's teardown
// removes the cache directory.
TEST_P(SubtitleLoads, ReachTheDispatcherAndGoWithTheStop) {
    const LoadCase &c = GetParam();
    ASSERT_TRUE(player_.init());
    player_.play_media_model_impl(model(c.subtitles), 0, false);
    ASSERT_TRUE(player_.wait_state(S::PLAYING)) << describe(player_.states());
    // The prepare's own load ends before any change is asked.
    for (const Subtitle &s : c.subtitles) {
        if (s.selected) {
            ASSERT_TRUE(loads_reach(1));
            break;
        }
    }
    for (const std::string &name : c.changes)
        player_.set_subtitle(name);
    ASSERT_TRUE(player_.drain());
    ASSERT_TRUE(loads_reach(c.loads.size()));
    ASSERT_TRUE(parses_reach(c.parses.size()));
    ASSERT_TRUE(player_.drain());
    EXPECT_EQ(results_of(player_, NOTIFY_SUBTITLE_LOAD_RESULT), c.loads);
    EXPECT_EQ(results_of(player_, NOTIFY_SUBTITLE_DECODE_RESULT), c.parses);

    player_.stop();
    ASSERT_TRUE(player_.wait_state(S::STOPPED));
    ASSERT_TRUE(player_.drain());
    EXPECT_FALSE(std::filesystem::exists(cache()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SubtitleLoads,
    ::testing::Values(
        LoadCase{"TheSelectedOneLoads", {{"a", "/a.srt", false}, {"b", "/b.srt", true}}, {}, {{"b", 1}}, {{"b", 1}}},
        LoadCase{"NoneSelected", {{"a", "/a.srt", false}}, {}, {}, {}},
        LoadCase{"NoSubtitles", {}, {"a"}, {{"a", 0}}, {}},
        LoadCase{"AMissingFile", {{"gone", "/gone.srt", true}}, {}, {{"gone", 0}}, {}},
        LoadCase{"ChangedToAnother", {{"a", "/a.srt", true}, {"b", "/b.srt", false}}, {"b"},
                 {{"a", 1}, {"b", 1}}, {{"a", 1}, {"b", 1}}},
        LoadCase{"TheCurrentOneAgain", {{"a", "/a.srt", true}}, {"a"}, {{"a", 1}}, {{"a", 1}}},
        LoadCase{"AnUnknownName", {{"a", "/a.srt", true}}, {"c"}, {{"a", 1}, {"c", 0}}, {{"a", 1}}}),
    [](const ::testing::TestParamInfo<LoadCase> &info) { return info.param.name; });

// An error's teardown leaves the subtitles as they are: the cached file
// stays and another can still be chosen; the stop then removes them.
TEST_F(SubtitlePlay, AnErrorKeepsTheSubtitlesUntilTheStop) {
    ASSERT_TRUE(player_.init());
    player_.play_media_model_impl(model({{"a", "/a.srt", true}, {"b", "/b.srt", false}}), 0, false);
    ASSERT_TRUE(parses_reach(1));
    player_.raise(AVMEDIA_TYPE_AUDIO, NOTIFY_DECODE_RECEIVE_FRAME_ERROR, 1, -5);
    ASSERT_TRUE(player_.wait_state(S::MISTAKE)) << describe(player_.states());
    ASSERT_TRUE(player_.drain());
    EXPECT_TRUE(std::filesystem::exists(cache()));
    player_.set_subtitle("b");
    ASSERT_TRUE(parses_reach(2));
    EXPECT_EQ(results_of(player_, NOTIFY_SUBTITLE_DECODE_RESULT), (Results{{"a", 1}, {"b", 1}}));
    player_.stop();
    ASSERT_TRUE(player_.wait_state(S::STOPPED));
    ASSERT_TRUE(player_.drain());
    EXPECT_FALSE(std::filesystem::exists(cache()));
}

// The next play starts with its own subtitles only; the release removes
// what the last play cached.
TEST_F(SubtitlePlay, EachPlayHasItsOwnAndTheReleaseCleansUp) {
    ASSERT_TRUE(player_.init());
    player_.play_media_model_impl(model({{"a", "/a.srt", true}}), 0, false);
    ASSERT_TRUE(loads_reach(1));
    player_.play_media_model_impl(model({{"b", "/b.srt", true}}), 0, false);
    ASSERT_TRUE(loads_reach(2));
    player_.set_subtitle("a");
    ASSERT_TRUE(loads_reach(3));
    EXPECT_EQ(results_of(player_, NOTIFY_SUBTITLE_LOAD_RESULT), (Results{{"a", 1}, {"b", 1}, {"a", 0}}));
    EXPECT_TRUE(std::filesystem::exists(cache()));
    player_.uninit();
    EXPECT_FALSE(std::filesystem::exists(cache()));
}

// A preloaded item's subtitles load when the player takes the item over.
TEST_F(SubtitlePlay, AHandedOverItemLoadsItsSubtitle) {
    RecordingItem item;
    ASSERT_TRUE(item.start(av_model({{"a", "/a.srt", true}}), 0));
    ASSERT_TRUE(item.wait_state(MediaItemStateEnum::ITEM_LOADING));
    ASSERT_TRUE(player_.init());
    EXPECT_GT(player_.play_media_item_impl(&item), 0);
    ASSERT_TRUE(loads_reach(1));
    ASSERT_TRUE(parses_reach(1));
    EXPECT_EQ(results_of(player_, NOTIFY_SUBTITLE_LOAD_RESULT), (Results{{"a", 1}}));
    player_.uninit();
    item.stop();
    item.uninit();
}

// With the cues shown, the canvas reports the new subtitle, then each cue's
// text while the play is inside it and "" between; hidden, no text comes.
struct CueCase {
    std::string name;
    bool shown;
    std::vector<std::string> changed;
    std::vector<std::string> texts;
    std::vector<NotifyType> switches;
};

void PrintTo(const CueCase &c, std::ostream *out) { *out << c.name; }

class SubtitleCues : public SubtitlePlay, public ::testing::WithParamInterface<CueCase> {};

TEST_P(SubtitleCues, FollowThePlayWhileShown) {
    const CueCase &c = GetParam();
    ASSERT_TRUE(player_.init());
    player_.set_subtitle_enable(c.shown);
    player_.play_media_model_impl(av_model({{"cues", "/cues.srt", true}}), 0, false);
    ASSERT_TRUE(player_.wait_state(S::COMPLETED)) << describe(player_.states());
    player_.set_subtitle_enable(false);
    ASSERT_TRUE(player_.drain());
    EXPECT_EQ(texts_of(NOTIFY_SUBTITLE_CHANGED), c.changed);
    // Passes between the cues may or may not fall on the gaps: "" only
    // counts once a cue was shown.
    std::vector<std::string> texts;
    for (const std::string &text : texts_of(NOTIFY_SUBTITLE_TEXT_CHANGED)) {
        if (!text.empty() || (!texts.empty() && !texts.back().empty()))
            texts.push_back(text);
    }
    EXPECT_EQ(texts, c.texts);
    std::vector<NotifyType> switches;
    for (const PlayerEvent &event : player_.events())
        if (event.code == NOTIFY_SUBTITLE_ENABLED || event.code == NOTIFY_SUBTITLE_DISABLED)
            switches.push_back(event.code);
    EXPECT_EQ(switches, c.switches);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SubtitleCues,
    ::testing::Values(CueCase{"Shown", true, {"cues"}, {"One", "", "Two", ""},
                              {NOTIFY_SUBTITLE_ENABLED, NOTIFY_SUBTITLE_DISABLED}},
                      CueCase{"Hidden", false, {"cues"}, {}, {}}),
    [](const ::testing::TestParamInfo<CueCase> &info) { return info.param.name; });

}  // namespace
}  // namespace ZMedia::test
