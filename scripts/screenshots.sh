#!/usr/bin/env bash
# Builds the window screenshot tool and saves pictures of the splash, the main window,
# the game folder locator and the help, answers and credits windows, drawn on a virtual
# X display (or Qt's offscreen platform when xvfb-run is missing).
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
# Defaults: build/release and build/screenshots. The pictures: OUT_DIR/splash.png,
# mainform.png, locateform.png, locateform-unsafe.png, lookform.png, lookform-near.png,
# helpform.png, fagform.png and aboutform.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
out="${2:-build/screenshots}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target vexilo-screenshots -j 2
tool="$build/bin/vexilo-screenshots"

if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1024x768x24" "$tool" "$out"
else
  QT_QPA_PLATFORM=offscreen "$tool" "$out"
fi
