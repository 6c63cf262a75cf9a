# The benchmarks' media: long enough for steady figures. Sourced by
# make_fixtures.sh (bash scripts/make_fixtures.sh bench/media).
BX264=(-c:v libx264 -preset veryfast -pix_fmt yuv420p -g 60)
BAAC=(-c:a aac -b:a 128k -ac 2)
# Band-limited noise: no period that would flatter the tempo step.
BMIX="anoisesrc=color=pink:amplitude=0.25:seed=7:sample_rate=48000"

# Decode: 90 s of 1080p30, over 2 s of decoding even on all 15 cores here.
fx decode_1080p30.mp4 -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=90 "${BX264[@]}" -f mp4
# Pre-transform: 10 minutes of 24-bit 48 kHz stereo.
fx pretransform_10min.wav -f lavfi -i "$BMIX:duration=600" -ac 2 -c:a pcm_s24le -f wav
# Playback: a minute of AAC alone and with 1080p30 video, and 10 minutes of AAC.
fx playback_aac_60s.m4a -f lavfi -i "$BMIX:duration=60" "${BAAC[@]}" -f mp4
fx playback_1080p30_aac_60s.mp4 -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=60 \
    -f lavfi -i "$BMIX:duration=60" "${BX264[@]}" "${BAAC[@]}" -shortest -f mp4
# Hardware decoding latency: 6 s of 1080p30 H.264 and HEVC.
fx hwdecode_1080p30_h264.mp4 -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=6 "${BX264[@]}" -f mp4
fx hwdecode_1080p30_hevc.mp4 -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=6 \
    -c:v libx265 -preset veryfast -x265-params log-level=error -pix_fmt yuv420p -g 60 -tag:v hvc1 -f mp4
fx playback_aac_10min.m4a -f lavfi -i "$BMIX:duration=600" "${BAAC[@]}" -f mp4
# Callbacks during a play, and the first frame: 10 s of 1080p30 H.264 + AAC.
fx callbacks_1080p30_aac_10s.mp4 -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=10 \
    -f lavfi -i "$BMIX:duration=10" "${BX264[@]}" "${BAAC[@]}" -shortest -f mp4
