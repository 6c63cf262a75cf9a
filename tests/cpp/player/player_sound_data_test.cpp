// Raw sound data through the player: the blocks the device is given, with
// their format, while the application has the callback on.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "recording_player.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

using S = PlayerStateEnum;

// The tone's frequency from the sign changes of the first channel.
double tone_hz(const std::vector<int16_t> &interleaved, int channels, int sample_rate) {
    int changes = 0;
    const size_t frames = interleaved.size() / channels;
    for (size_t i = 1; i < frames; ++i)
        changes += (interleaved[i * channels] >= 0) != (interleaved[(i - 1) * channels] >= 0);
    return frames ? changes / 2.0 / (static_cast<double>(frames) / sample_rate) : 0;
}

TEST(PlayerSoundData, ComesAsTheFixturesToneOnlyWhileTheCallbackIsOn) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "on" : "off");
        RecordingPlayer player;
        player.init();
        player.set_audio_data_callback_enable(enabled);
        player.play(fixture("player_audio_2s.m4a"));
        ASSERT_TRUE(player.wait_state(S::COMPLETED)) << describe(player.states());
        const std::vector<PlayerEvent> blocks = player.events_of(NOTIFY_AUDIO_RENDER_DATA);
        if (!enabled) {
            EXPECT_TRUE(blocks.empty());
            continue;
        }
        ASSERT_FALSE(blocks.empty());
        std::vector<int16_t> samples;
        const int sample_rate = static_cast<int>(blocks[0].numbers.at(0));
        for (const PlayerEvent &block : blocks) {
            // Sample rate, 16-bit flag, channels, stereo flag, size.
            EXPECT_EQ(block.numbers, (std::vector<int64_t>{sample_rate, 1, 2, 1, static_cast<int64_t>(block.bytes.size())}));
            ASSERT_EQ(block.bytes.size() % 4, 0u);
            const size_t at = samples.size();
            samples.resize(at + block.bytes.size() / 2);
            std::memcpy(&samples[at], block.bytes.data(), block.bytes.size());
        }
        EXPECT_GT(sample_rate, 0);
        EXPECT_NEAR(static_cast<double>(samples.size()) / 2 / sample_rate, 2.0, 0.2) << "the whole 2 s";
        EXPECT_NEAR(tone_hz(samples, 2, sample_rate), 440.0, 10.0);
    }
}

}  // namespace
}  // namespace ZMedia::test
