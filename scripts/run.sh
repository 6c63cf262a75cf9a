#!/usr/bin/env bash
# Sets everything up, builds, and plays a generated sample headless.
# run.sh [URL [--speed S]]
set -euo pipefail
. "$(dirname "$0")/common.sh"
bash "$ZM_ROOT/scripts/setup.sh"
bash "$ZM_ROOT/scripts/build_ffmpeg.sh"
. "$ZM_ROOT/scripts/xvfb.sh"
bash "$ZM_ROOT/scripts/build.sh" release zm_play
FIXTURES=$(bash "$ZM_ROOT/scripts/make_fixtures.sh" | tail -n 1)
# The audio device stand-in writes what it played here.
export ZM_OHAUDIO_WAV=${ZM_OHAUDIO_WAV:-$ZM_ROOT/build/zm_play.wav}
"$ZM_ROOT/build/release/tools/zm_play" "${1:-$FIXTURES/h264_aac_10s.mp4}" "${@:2}"
echo "what was played: $ZM_OHAUDIO_WAV"
