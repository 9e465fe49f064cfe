#!/usr/bin/env bash
# An install into a scratch DESTDIR: every file in its place, the desktop entry and the
# AppStream metadata valid, the player's guide, --version and --help of both programs, and the installed
# vexilo-make builds a WAD with the qlumpy and vexilo-cmd installed beside it.
#
#   test_install.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$(realpath "$1") source=$(realpath "$2") version=$3
root=$build/install-test
prefix=/usr/local
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }

rm -rf "$root"
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$root.log" 2>&1 ||
  { cat "$root.log"; echo "FAIL: cmake --install"; exit 1; }
p=$root$prefix

for file in lib/vexilo/vexilo lib/vexilo/vexilo-make lib/vexilo/qlumpy lib/vexilo/vexilo-cmd; do
  check "$file is a program" test -x "$p/$file" -a ! -L "$p/$file"
done
for program in vexilo vexilo-make; do
  check "bin/$program links to lib/vexilo" \
    test "$(readlink "$p/bin/$program")" = "../lib/vexilo/$program" -a -x "$p/bin/$program"
done
for file in share/applications/org.vexilo.Vexilo.desktop share/metainfo/org.vexilo.Vexilo.metainfo.xml \
            share/icons/hicolor/scalable/apps/vexilo.svg share/man/man1/vexilo.1 \
            share/man/man1/vexilo-make.1 share/doc/vexilo/LICENSE share/doc/vexilo/LICENSE.data.md \
            share/doc/vexilo/players-guide.html; do
  check "$file" test -s "$p/$file"
done
check "the installed guide is the window's" cmp -s "$p/share/doc/vexilo/players-guide.html" "$build/doc/players-guide.html"
check "the installed guide explains the findings" grep -q 'name="upload-off"' "$p/share/doc/vexilo/players-guide.html"
for size in 16 32 48 64 128 256; do
  png=$p/share/icons/hicolor/${size}x${size}/apps/vexilo.png
  # The PNG header holds the width and height as 32-bit big-endian numbers at byte 16.
  check "${size}x${size} icon is that size" \
    test "$(od -An -tx1 -j16 -N8 "$png" 2>/dev/null | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")"
done

check "desktop entry is valid" desktop-file-validate "$p/share/applications/org.vexilo.Vexilo.desktop"
check "desktop entry names the picture types" grep -q '^MimeType=.*image/bmp;.*image/png;.*image/jpeg;' "$p/share/applications/org.vexilo.Vexilo.desktop"
check "AppStream metadata is valid" appstreamcli validate --no-net "$p/share/metainfo/org.vexilo.Vexilo.metainfo.xml"
check "AppStream release is the project version" grep -q "release version=\"$version\"" "$p/share/metainfo/org.vexilo.Vexilo.metainfo.xml"

for program in vexilo vexilo-make; do
  check "$program --version" test "$(QT_QPA_PLATFORM=offscreen "$p/bin/$program" --version)" = "$program $version"
  help=$(QT_QPA_PLATFORM=offscreen "$p/bin/$program" --help)
  check "$program --help ends well" test $? -eq 0
  # Every option the help names has its entry in the manual page.
  for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    check "$program.1 names $option" grep -qF -- "${option//-/\\-}" "$p/share/man/man1/$program.1"
  done
done
for program in vexilo vexilo-make; do
  check "$program.1 is a section 1 page" grep -q "^\.TH ${program^^} 1 " "$p/share/man/man1/$program.1"
done

# A build from the installed program: its batch file runs the installed helpers.
work=$root/work
game="$work/Half Life"
mkdir -p "$game/cstrike" "$work/drive_c" "$work/home"
: >"$game/hl.exe"
out=$(cd "$work" && VEXILO_DRIVE_C="$work/drive_c" HOME="$work/home" XDG_DATA_HOME="$work/data" \
      "$p/bin/vexilo-make" build "$source/tests/data/bmpsuite/g/rgb24.bmp" --game "$game" \
      --size 64x64 --cs --save --wait 2>&1)
status=$?
check "installed vexilo-make build --wait succeeds" test $status -eq 0
check "it made the Counter-Strike WAD" test -s "$game/cstrike/pldecal.wad"
check "the saved copy is announced with its host folder" grep -q " in $work/drive_c/" <<<"$out"
[ $failures -eq 0 ] || echo "$out"

echo "install test: $failures failures"
[ $failures -eq 0 ]
