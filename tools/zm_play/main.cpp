// Headless front end: plays one medium through the player, printing every
// state change and progress report. Exits 0 once the play completed, 1 when
// it ended in an error or did not end in time. ZM_OHAUDIO_WAV names a WAV
// file that receives what was played.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>

#include "common/model/media_model.h"

#include <ohaudio/ohaudio_standin.h>

#include "console_log.h"
#include "play_limits.h"
#include "printing_player.h"

using namespace ZMedia;

namespace {

// Past the medium's own length, how long playback may take to end.
constexpr int END_MARGIN_MS = 15000;
// Until the duration is known, the bound of the whole play.
constexpr int OPEN_LIMIT_MS = 60000;
constexpr int POLL_MS = 500;

BaseLog::ZPlayer2LogLevel log_level_from_env() {
    const char *level = std::getenv("ZM_LOG_LEVEL");
    int value = level ? std::atoi(level) : BaseLog::LOG_LEVEL_ERROR;
    if (value < BaseLog::LOG_LEVEL_ERROR || value > BaseLog::LOG_LEVEL_VERBOSE)
        value = BaseLog::LOG_LEVEL_ERROR;
    return static_cast<BaseLog::ZPlayer2LogLevel>(value);
}

std::unique_ptr<MediaModel> single_url_model(const std::string &url, BaseLog *log) {
    auto *elements = new std::list<StreamElement *>;
    elements->push_back(new StreamElement(ZAUDIO_AND_VIDEO, 0, url, "main", true, "", "",
                                          VIDEO_RENDER_TYPE_PLAIN, StreamElement::URL_METHOD_DEFAULT, log));
    return std::make_unique<MediaModel>(elements, nullptr, false, log);
}

// COMPLETED or MISTAKE, or NONE once the play took well over its length.
PlayerStateEnum wait_for_end(PrintingPlayer &player, float speed) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        PlayerStateEnum end = player.wait_end(POLL_MS);
        if (end != PlayerStateEnum::NONE)
            return end;
        const int64_t duration = player.duration_ms();
        const int64_t limit = duration < 0 ? OPEN_LIMIT_MS : play_budget_ms(duration, speed, END_MARGIN_MS);
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > limit)
            return PlayerStateEnum::NONE;
    }
}

void print_heard_audio() {
    for (const auto &capture : standin::ohaudio::captures()) {
        const long frame_bytes = 2L * capture.channels;
        const long heard_ms =
            capture.sample_rate > 0 ? capture.played_bytes / frame_bytes * 1000 / capture.sample_rate : 0;
        std::printf("audio device: %d Hz, %d channels, %ld ms heard\n", capture.sample_rate, capture.channels,
                    heard_ms);
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2 || (argc > 2 && (argc != 4 || std::strcmp(argv[2], "--speed") != 0))) {
        std::fprintf(stderr, "usage: %s URL [--speed S]\n", argv[0]);
        return 2;
    }
    float speed = 1.0f;
    std::string speed_error;
    if (argc == 4 && !parse_speed(argv[3], speed, speed_error)) {
        std::fprintf(stderr, "%s\n", speed_error.c_str());
        return 2;
    }
    PlayerStateEnum end = PlayerStateEnum::NONE;
    std::string unsupported;
    {
        auto log = std::make_unique<ConsoleLog>(log_level_from_env());
        BaseLog *model_log = log.get();
        PrintingPlayer player(std::move(log));
        player.init();
        player.play_media_model_impl(single_url_model(argv[1], model_log), 0, true);
        player.set_speed(speed);
        end = wait_for_end(player, speed);
        player.release();
        player.uninit();
        unsupported = player.unsupported_codecs();
    }
    print_heard_audio();
    // What follows on stderr comes after all of stdout.
    std::fflush(stdout);
    if (end == PlayerStateEnum::NONE)
        std::fprintf(stderr, "playback did not reach its end\n");
    if (end == PlayerStateEnum::MISTAKE && !unsupported.empty())
        std::fprintf(stderr, "no stream could be played: unsupported codecs %s\n", unsupported.c_str());
    return end == PlayerStateEnum::COMPLETED ? 0 : 1;
}
