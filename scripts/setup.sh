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

# The JS module and its tests use the machine's Node 20 (its napi and
# headers). Debian's own nodejs is 18: apt must never swap it in.
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if [ "$node_major" -lt 20 ] || [ ! -f /usr/include/node/node_api.h ]; then
    echo "setup: Node.js 20 or later with its headers is needed (found major $node_major)" >&2
    exit 1
fi
if dpkg-query -W nodejs >/dev/null 2>&1 && ! apt-mark showhold | grep -qx nodejs; then
    exec 8>/tmp/zplayer2-setup.lock
    flock 8
    apt-mark hold nodejs >/dev/null
fi
