#!/usr/bin/env bash
# Sets everything up, builds, and plays a generated sample headless.
set -euo pipefail
. "$(dirname "$0")/common.sh"
bash "$ZM_ROOT/scripts/setup.sh"
bash "$ZM_ROOT/scripts/build_ffmpeg.sh"
. "$ZM_ROOT/scripts/xvfb.sh"
bash "$ZM_ROOT/scripts/build.sh" release zm_play
FIXTURES=$(bash "$ZM_ROOT/scripts/make_fixtures.sh" | tail -n 1)
"$ZM_ROOT/build/release/tools/zm_play" "${1:-$FIXTURES/h264_aac_10s.mp4}"
