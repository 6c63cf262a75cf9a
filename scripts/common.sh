# Shared paths for the project's scripts; sourced, not run.
ZM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZM_CACHE=${ZM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zplayer2}
ZM_JOBS=${ZM_JOBS:-$(nproc)}
FFMPEG_SERIES=7.1
mkdir -p "$ZM_CACHE"

ffmpeg_key() {
    # The build is keyed by everything that shapes it: our additions, the
    # OS decoder header they compile against, the build script and the
    # upstream version.
    (cd "$ZM_ROOT" && find ffmpeg standin/include/video_decoder scripts/build_ffmpeg.sh -type f -print0 | sort -z |
        xargs -0 sha256sum; echo "$FFMPEG_SERIES") | sha256sum | cut -c1-16
}

ffmpeg_prefix() {
    echo "$ZM_CACHE/ffmpeg-$FFMPEG_SERIES-$(ffmpeg_key)"
}
