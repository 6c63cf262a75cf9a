/*
 * Prints state changes and events to standard output as they arrive, and keeps what a caller may
 * ask for later. The first final state and the names of unsupported codecs are shared under one
 * mutex, while the duration is an atomic read without it. A final state also wakes the threads
 * blocked in wait_end.
 */
#include "printing_player.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "common/log/url_mask.h"

namespace ZMedia {

void PrintingPlayer::on_state_changed(PlayerStateEnum state) {
    HostPlayer::on_state_changed(state);
    std::printf("state: %s\n", get_player_state_name(state));
    std::fflush(stdout);
    if (state != PlayerStateEnum::COMPLETED && state != PlayerStateEnum::MISTAKE)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The first final state wins: a MISTAKE after COMPLETED leaves COMPLETED in place.
        if (end_ == PlayerStateEnum::NONE)
            end_ = state;
    }
    cv_.notify_all();
}

std::string PrintingPlayer::unsupported_codecs() {
    std::lock_guard<std::mutex> lock(mutex_);
    return unsupported_codecs_;
}

PlayerStateEnum PrintingPlayer::wait_end(int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The result of the wait can be ignored, because after a time-out end_ still holds NONE.
    cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return end_ != PlayerStateEnum::NONE; });
    return end_;
}

void PrintingPlayer::on_player_event(const PlayerEvent &event) {
    switch (event.code) {
    case NOTIFY_RENDER_PROGRESS:
        std::printf("progress: %" PRId64 " ms\n", event.numbers.at(0));
        break;
    case NOTIFY_STREAM_OPENED:
        duration_ms_ = event.numbers.at(0);
        std::printf("opened: duration %" PRId64 " ms\n", event.numbers.at(0));
        break;
    case NOTIFY_BUFFERING_START:
        std::printf("buffering\n");
        break;
    case NOTIFY_BUFFERING_END:
        std::printf("buffered\n");
        break;
    case NOTIFY_CODEC_NOT_SUPPORTED: {
        const char *name = avcodec_get_name(static_cast<AVCodecID>(event.numbers.at(0)));
        std::printf("unsupported stream: codec %s\n", name);
        std::lock_guard<std::mutex> lock(mutex_);
        // Names are appended in order of arrival and repeats are kept: hevc, then ac3, gives "hevc
        // ac3".
        unsupported_codecs_ += (unsupported_codecs_.empty() ? "" : " ") + std::string(name);
        break;
    }
    default:
        std::printf("event %d: %s", static_cast<int>(event.code), event.operation);
        // Texts may name a URL: never with its password.
        for (const std::string &text : event.texts)
            std::printf(" %s", mask_urls_in_text(text).c_str());
        std::printf("\n");
        break;
    }
    // Flushing after each event lets a reader on a pipe see the line at once.
    std::fflush(stdout);
}

}  // namespace ZMedia
