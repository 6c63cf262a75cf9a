#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the main job need.
# Idempotent: a second run installs nothing new.
set -euo pipefail
PKGS=(
    build-essential cmake pkg-config nasm xz-utils dpkg-dev git
    libgtest-dev libgmock-dev googletest
    libssl-dev zlib1g-dev libcurl4-openssl-dev libsoundtouch-dev libyuv-dev
    nlohmann-json3-dev libglm-dev libstb-dev
    libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libx11-dev libxcomposite-dev xvfb xauth x11-utils
    ffmpeg nginx libnginx-mod-rtmp python3 openssl
    clang libclang-rt-14-dev
)
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Runs side by side (several checkouts on one machine) take turns at dpkg.
    exec 8>/tmp/zplayer2-setup.lock
    flock 8
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi
