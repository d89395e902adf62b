#!/usr/bin/env bash
# Installs what is needed, builds in release mode and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DRINGSHOT_WERROR=OFF
cmake --build build-release -j"$(nproc)" --target ringshot
exec ./build-release/ringshot "$@"
