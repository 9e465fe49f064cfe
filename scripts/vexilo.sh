#!/usr/bin/env bash
# Installs what is missing, builds, and then starts Vexilo ("run") or runs every test
# ("test": the optimised build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build qt6-base-dev libgl-dev googletest libgtest-dev
          libgmock-dev libbenchmark-dev libjpeg62-turbo-dev libpng-dev libgif-dev libwebp-dev
          libheif-dev librsvg2-dev
          libimagequant-dev pkg-config ccache dpkg-dev desktop-file-utils appstream
          fonts-liberation2 time)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}

case "${1:-run}" in
  run)
    build release
    exec ./build/release/bin/vexilo
    ;;
  test)
    build release
    build asan
    status=0
    ctest --preset release || status=1
    ctest --preset asan || status=1
    exit $status
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
