#!/usr/bin/env bash
# make_fixtures.sh [RECIPES]: generates media with Debian's ffmpeg command-line
# tool into a cache directory keyed by the recipes; prints that directory last.
# RECIPES is a folder of the repository (default scripts/fixtures, the test
# media; bench/media holds the benchmarks' longer files); each of its *.sh
# holds recipes; a file already made is kept.
set -euo pipefail
. "$(dirname "$0")/common.sh"

RECIPES=${1:-scripts/fixtures}
KEY=$(cd "$ZM_ROOT" && find "$RECIPES" scripts/make_fixtures.sh -type f -print0 | sort -z |
    xargs -0 sha256sum | sha256sum | cut -c1-16)
if [ "$RECIPES" = scripts/fixtures ]; then
    OUT="$ZM_CACHE/fixtures-$KEY"
else
    OUT="$ZM_CACHE/$(echo "$RECIPES" | tr / -)-$KEY"
fi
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
    for recipe in "$ZM_ROOT/$RECIPES"/*.sh; do
        [ -e "$recipe" ] || continue
        . "$recipe"
    done
    touch "$OUT/.complete"
fi
echo "$OUT"
