#!/usr/bin/env bash
# build.sh KIND [TARGET...]: configures and builds build/KIND (all targets unless
# some are named), KIND one of release, asan, tsan. Expects setup.sh to have run.
# The plain build includes the benchmarks, so CI builds them too.
set -euo pipefail
. "$(dirname "$0")/common.sh"
kind=${1:-release}
shift || true
case "$kind" in
    release) san=""; ZM_CMAKE_ARGS="-DZM_BUILD_BENCH=ON ${ZM_CMAKE_ARGS:-}" ;;
    asan) san="address,undefined" ;;
    tsan) san="thread" ;;
    *) echo "build: unknown kind $kind" >&2; exit 2 ;;
esac
bash "$ZM_ROOT/scripts/build_ffmpeg.sh" >/dev/null
mkdir -p "$ZM_ROOT/build"
FIXTURES=$(bash "$ZM_ROOT/scripts/make_fixtures.sh" | tail -n 1)
cmake -S "$ZM_ROOT" -B "$ZM_ROOT/build/$kind" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZM_SANITIZE="$san" -DZM_FFMPEG_PREFIX="$(ffmpeg_prefix)" -DZM_FIXTURES="$FIXTURES" \
    ${ZM_CMAKE_ARGS:-} > "$ZM_ROOT/build/.configure-$kind.log" 2>&1 ||
    { cat "$ZM_ROOT/build/.configure-$kind.log"; exit 1; }
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$ZM_ROOT/build/$kind" -j"$ZM_JOBS" "${targets[@]}"
