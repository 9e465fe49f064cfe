#!/usr/bin/env bash
# cpack -G DEB: the package names the libraries the programs need, holds every installed
# file under /usr, and its programs run from the unpacked tree.
#
#   test_package.sh BUILD_DIR
set -u
build=$(realpath "$1")
out=$build/package-test
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }

rm -rf "$out"
mkdir -p "$out"
(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out") >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$out"/vexilo_*.deb 2>/dev/null | head -1)
check "a .deb was made" test -n "$deb"
[ -n "$deb" ] || exit 1

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# One package name a line, without its version.
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for package in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libimagequant0 \
               qt6-qpa-plugins; do
  check "Depends names $package" grep -qxF "$package" <<<"$names"
done
check "the package is named vexilo" test "$(dpkg-deb -f "$deb" Package)" = vexilo

contents=$(dpkg-deb -c "$deb")
for file in ./usr/lib/vexilo/vexilo ./usr/lib/vexilo/vexilo-make ./usr/lib/vexilo/qlumpy \
            ./usr/lib/vexilo/vexilo-cmd ./usr/share/applications/org.vexilo.Vexilo.desktop \
            ./usr/share/metainfo/org.vexilo.Vexilo.metainfo.xml ./usr/share/man/man1/vexilo.1 \
            ./usr/share/man/man1/vexilo-make.1 ./usr/share/icons/hicolor/48x48/apps/vexilo.png \
            ./usr/share/icons/hicolor/scalable/apps/vexilo.svg ./usr/share/doc/vexilo/LICENSE \
            ./usr/share/doc/vexilo/players-guide.html; do
  check "holds $file" grep -qF " $file" <<<"$contents"
done
for program in vexilo vexilo-make; do
  check "holds the link ./usr/bin/$program" grep -qF "./usr/bin/$program -> ../lib/vexilo/$program" <<<"$contents"
done
check "nothing outside /usr" test -z "$(awk '{print $6}' <<<"$contents" | grep -vE '^\./(usr/.*)?$')"

unpacked=$out/root
dpkg-deb -x "$deb" "$unpacked"
for program in vexilo vexilo-make; do
  check "unpacked $program starts" test -n "$(QT_QPA_PLATFORM=offscreen "$unpacked/usr/bin/$program" --version)"
done

echo "package test: $failures failures"
[ $failures -eq 0 ]
