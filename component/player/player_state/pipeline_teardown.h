#pragma once

namespace ZMedia {

struct PlayerStateContext;

// Whether a teardown also ends the subtitles' download and parsing. After an
// error they keep their state until the next teardown.
enum class SubtitleTeardown { STOP, KEEP };

// Stops the pipeline of a play, consumers before producers, each module's
// threads joined before the queues they read go, and frees the input. The
// long-lived modules stay for the next play. Afterwards the pipeline
// generation rises, so commands posted for the old pipeline do nothing.
void tear_down_pipeline(PlayerStateContext &context, SubtitleTeardown subtitles = SubtitleTeardown::STOP);

}  // namespace ZMedia
