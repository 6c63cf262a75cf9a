#!/usr/bin/env bash
# Builds our FFmpeg: Debian's upstream source, our files from ffmpeg/ laid over
# it and ffmpeg/patches/*.patch applied in order, configured with only the
# components the player uses. Installs into a cache directory keyed by a hash of
# ffmpeg/ and this script; a second run with the same key does nothing.
set -euo pipefail
. "$(dirname "$0")/common.sh"

PREFIX=$(ffmpeg_prefix)
if [ -f "$PREFIX/.complete" ]; then
    echo "ffmpeg: cached at $PREFIX"
    exit 0
fi
# One build per key at a time; a waiter finds the winner's result.
exec 9>"$PREFIX.lock"
flock 9
if [ -f "$PREFIX/.complete" ]; then
    echo "ffmpeg: cached at $PREFIX"
    exit 0
fi

WORK="$PREFIX.work"
rm -rf "$WORK"
mkdir -p "$WORK/apt/lists/partial" "$WORK/apt/cache/archives/partial" "$WORK/src"

# A private apt configuration: only a deb-src entry for the stable suite on the
# mirror this machine already uses, with its own lists and cache, so the
# system's apt setup is left untouched. apt checks the signatures.
MIRROR=$( (cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -hoE '^(URIs:|deb) +[^ ]+' || true) |
    awk '{print $2}' | grep -v -e security -e '\[' | head -n 1 || true)
[ -n "$MIRROR" ] || { echo "ffmpeg: no Debian mirror configured" >&2; exit 1; }
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $MIRROR stable main" \
    > "$WORK/apt/sources.list"
APT=(apt-get -q -o "Dir::Etc::SourceList=$WORK/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
     -o "Dir::State::Lists=$WORK/apt/lists" -o "Dir::Cache=$WORK/apt/cache"
     -o APT::Sandbox::User=root)
"${APT[@]}" update > "$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log" >&2; exit 1; }
(cd "$WORK/src" && "${APT[@]}" source --download-only ffmpeg > "$WORK/apt.log" 2>&1) ||
    { cat "$WORK/apt.log" >&2; exit 1; }
ORIG=$(ls "$WORK"/src/ffmpeg_"$FFMPEG_SERIES".*.orig.tar.* | head -n 1)
[ -n "$ORIG" ] || { echo "ffmpeg: the stable suite has no FFmpeg $FFMPEG_SERIES.x" >&2; exit 1; }
tar -xf "$ORIG" -C "$WORK/src"
SRC=$(ls -d "$WORK"/src/ffmpeg-"$FFMPEG_SERIES".*/ | head -n 1)

# Our additions: new files mirror FFmpeg's tree, patches change existing files.
(cd "$ZM_ROOT/ffmpeg" && find . -type f ! -path './patches/*' ! -name '*.md' -print0 |
    while IFS= read -r -d '' f; do mkdir -p "$SRC/$(dirname "$f")"; cp "$f" "$SRC/$f"; done)
for p in "$ZM_ROOT"/ffmpeg/patches/*.patch; do
    [ -e "$p" ] || continue
    echo "ffmpeg: applying $(basename "$p")"
    patch -d "$SRC" -p1 --forward --no-backup-if-mismatch < "$p"
done

cd "$SRC"
LOG="$WORK/build.log"
echo "ffmpeg: building (log: $LOG)"
trap 'echo "ffmpeg: build failed; last lines of $LOG:" >&2; tail -n 40 "$LOG" >&2' ERR
./configure --prefix="$PREFIX" \
    --enable-shared --disable-static --enable-pic \
    --disable-autodetect --disable-programs --disable-doc \
    --disable-avdevice --disable-avfilter --disable-swscale --disable-postproc \
    --disable-everything \
    --enable-swresample \
    --enable-oh \
    --enable-openssl --enable-zlib \
    --enable-demuxer=aac,flac,flv,h264,hevc,hls,mov,mp3,mpegts,mpegvideo,pcm_s24le,wav \
    --enable-protocol=crypto,file,http,https,rtmp,tcp,tls \
    --enable-decoder=h263,h264,hevc,mpeg4,aac,mp3,flac,pcm_s24le,h264_oh,hevc_oh \
    --enable-parser=aac,aac_latm,ac3,flac,h263,h264,hevc,mpeg4video,mpegaudio \
    --enable-bsf=extract_extradata,h264_mp4toannexb,hevc_mp4toannexb \
    --extra-cflags="-I$ZM_ROOT/standin/include/video_decoder" \
    --extra-ldflags="-Wl,-rpath,$PREFIX/lib" > "$LOG" 2>&1
make -j"$ZM_JOBS" >> "$LOG" 2>&1
rm -rf "$PREFIX"
make install >> "$LOG" 2>&1
touch "$PREFIX/.complete"
rm -rf "$WORK"
echo "ffmpeg: built into $PREFIX"
