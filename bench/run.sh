#!/usr/bin/env bash
# bench/run.sh NAME [ARGS...]: builds the benchmarks (plain build), makes their
# media once (cached) and runs one: decode, pretransform or playback.
set -euo pipefail
. "$(dirname "$0")/../scripts/common.sh"
name=${1:-}
shift || true
case "$name" in
    decode) target=zm_decode_bench; media=(decode_1080p30.mp4) ;;
    pretransform) target=zm_pretransform_bench; media=(pretransform_10min.wav) ;;
    playback) target=zm_playback_bench
        media=(playback_aac_60s.m4a playback_1080p30_aac_60s.mp4 playback_aac_10min.m4a) ;;
    hwdecode) target=zm_hwdecode_bench; media=(hwdecode_1080p30_h264.mp4 hwdecode_1080p30_hevc.mp4) ;;
    player) target=zm_player_bench; media=(playback_1080p30_aac_60s.mp4) ;;
    render) target=zm_render_bench; media=() ;;
    switch) target=zm_switch_bench; media=() ;;
    render_stop) target=zm_render_stop_bench; media=() ;;
    callbacks) target=zm_callback_bench; media=(callbacks_1080p30_aac_10s.mp4) ;;
    *) echo "usage: bench/run.sh decode|pretransform|playback|player|callbacks|render|render_stop|hwdecode|switch [ARGS...]" >&2; exit 2 ;;
esac
bash "$ZM_ROOT/scripts/setup.sh" >/dev/null
bash "$ZM_ROOT/scripts/build.sh" release "$target" >/dev/null
[ "$name" = callbacks ] &&
    bash "$ZM_ROOT/scripts/build.sh" release zplayer2_module zm_surface zm_first_frame_bench >/dev/null
dir=$(bash "$ZM_ROOT/scripts/make_fixtures.sh" bench/media | tail -n 1)
files=()
for m in "${media[@]}"; do files+=("$dir/$m"); done
if [ "$name" = callbacks ]; then
    # The plays draw into X windows; a private display ends with this shell.
    . "$ZM_ROOT/scripts/xvfb.sh"
    node "$ZM_ROOT/bench/js_callbacks/report_latency.js" "$ZM_ROOT/build/release" "${files[@]}" "$@"
    exit
fi
# The render benchmark draws with EGL on an X display.
if [ "$name" = render ]; then . "$ZM_ROOT/scripts/xvfb.sh"; fi
exe=$(find "$ZM_ROOT/build/release/bench" -name "$target" -type f -perm -u+x | head -n 1)
if [ "$name" = hwdecode ]; then
    # GL contexts need an X display; a private one ends with this shell.
    . "$ZM_ROOT/scripts/xvfb.sh"
    "$exe" "${files[@]}" "$@"
    exit
fi
# The switch benchmark plays the switch tests' renditions.
if [ "$name" = switch ]; then
    ZM_FIXTURES=$(bash "$ZM_ROOT/scripts/make_fixtures.sh" | tail -n 1)
    export ZM_FIXTURES
fi
exec "$exe" "${files[@]}" "$@"
