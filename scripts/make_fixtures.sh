#!/usr/bin/env bash
# Generates the test media with Debian's ffmpeg command-line tool into a cache
# directory keyed by the fixture recipes; prints that directory last.
# Each scripts/fixtures/*.sh holds recipes; a file already made is kept.
set -euo pipefail
. "$(dirname "$0")/common.sh"

KEY=$(cd "$ZM_ROOT" && find scripts/fixtures scripts/make_fixtures.sh -type f -print0 | sort -z |
    xargs -0 sha256sum | sha256sum | cut -c1-16)
OUT="$ZM_CACHE/fixtures-$KEY"
mkdir -p "$OUT"

# Debian's CLI with its own libraries: none of ours on its search path.
FFMPEG_CLI=(env -u LD_LIBRARY_PATH /usr/bin/ffmpeg -nostdin -hide_banner -loglevel error -y)

# fx NAME ARGS...: run the CLI with ARGS, writing NAME (given last) unless it exists.
fx() {
    local name=$1; shift
    [ -s "$OUT/$name" ] && return 0
    local tmp="$OUT/.tmp.$name"
    rm -rf "$tmp"
    "${FFMPEG_CLI[@]}" "$@" "$tmp" || { echo "fixtures: $name failed" >&2; return 1; }
    mv "$tmp" "$OUT/$name"
}

# fx_dir NAME CMD...: run CMD with $dir set to a fresh directory, kept as NAME.
fx_dir() {
    local name=$1; shift
    [ -e "$OUT/$name/.complete" ] && return 0
    dir="$OUT/$name"
    rm -rf "$dir"; mkdir -p "$dir"
    "$@"
    touch "$dir/.complete"
}

exec 9>"$OUT.lock"
flock 9
if [ ! -f "$OUT/.complete" ]; then
    for recipe in "$ZM_ROOT"/scripts/fixtures/*.sh; do
        [ -e "$recipe" ] || continue
        . "$recipe"
    done
    touch "$OUT/.complete"
fi
echo "$OUT"
