#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need. Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev
  libopenal-dev libstb-dev libfreetype-dev fonts-wqy-microhei
  nlohmann-json3-dev libfmt-dev libsqlite3-dev
  libgl1-mesa-dri libegl-mesa0 libgles-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev libtinyxml2-dev
)

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: needs root or sudo to install packages" >&2
  exit 1
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
