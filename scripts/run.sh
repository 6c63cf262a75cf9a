#!/usr/bin/env bash
# Sets everything up, builds, and plays a generated sample headless through
# the JS module, as an application would (examples/play.js).
# run.sh [file|URL]
set -euo pipefail
. "$(dirname "$0")/common.sh"
bash "$ZM_ROOT/scripts/setup.sh"
bash "$ZM_ROOT/scripts/build_ffmpeg.sh"
. "$ZM_ROOT/scripts/xvfb.sh"
bash "$ZM_ROOT/scripts/build.sh" release zplayer2_module zm_surface
FIXTURES=$(bash "$ZM_ROOT/scripts/make_fixtures.sh" | tail -n 1)
# The audio device stand-in writes what it played here.
export ZM_OHAUDIO_WAV=${ZM_OHAUDIO_WAV:-$ZM_ROOT/build/play.wav}
export ZM_FIXTURES=$FIXTURES
node "$ZM_ROOT/examples/play.js" "$@"
echo "what was played: $ZM_OHAUDIO_WAV"
