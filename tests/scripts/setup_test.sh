#!/bin/bash
# scripts/setup against stand-ins for apt and dpkg, which record every call
# and touch nothing: it refuses any system but Debian 12 before it asks apt
# for anything; it keeps the libraries in the folder that --prefix names;
# it stays quiet while the dependency builds succeed, and when one fails it
# shows the end of the log and where the whole log is.
#
#   setup_test.sh SOURCE WORK
set -uo pipefail
source_dir="$1"
work="$2"
setup="$source_dir/scripts/setup"
rm -rf "$work"
mkdir -p "$work/bin"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Stand-ins: every package is installed, i386 is enabled, and apt-get source
# unpacks the small source trees in $FAKE_SOURCES.
calls="$work/calls"
for tool in apt-get dpkg dpkg-query sudo tee; do
  cat >"$work/bin/$tool" <<'TOOL'
#!/bin/bash
echo "$(basename "$0") $*" >>"$CALLS"
case "$(basename "$0") ${1:-}" in
  "dpkg-query "*) echo "install ok installed" ;;
  "dpkg --print-foreign-architectures") echo i386 ;;
  "apt-get source") echo "Reading package lists..." && cp -r "${FAKE_SOURCES:?}"/. . ;;
  "tee "*) cat >/dev/null ;;
  "sudo "*) exit 1 ;;
esac
TOOL
  chmod +x "$work/bin/$tool"
done

# Runs setup with a fresh HOME and XDG_CACHE_HOME; its streams go to
# $out/stdout and $out/stderr, its exit code to $status.
run_setup() {
  out="$work/$1"
  shift
  mkdir -p "$out/home" "$out/cache"
  : >"$calls"
  (cd "$out" && env -u CARVELLE_DEPS PATH="$work/bin:$PATH" CALLS="$calls" HOME="$out/home" \
     XDG_CACHE_HOME="$out/cache" "$@" "$setup" >"$out/stdout" 2>"$out/stderr")
  status=$?
}

# --- Only Debian 12 -----------------------------------------------------
os_release() {
  printf '%s\n' "$@" >"$work/os-release"
}
check_refused() {
  local name="$1" shown="$2"
  run_setup "refused-$name" CARVELLE_OS_RELEASE="$work/os-release"
  [ "$status" = 1 ] || fail "$name: exit code $status, not 1"
  [ -s "$out/stdout" ] && fail "$name: wrote to stdout: $(cat "$out/stdout")"
  [ "$(wc -l <"$out/stderr")" = 1 ] || fail "$name: not one line: $(cat "$out/stderr")"
  grep -q 'supports Debian 12 (bookworm) only' "$out/stderr" || fail "$name: does not name Debian 12: $(cat "$out/stderr")"
  grep -qF "$shown" "$out/stderr" || fail "$name: does not name \"$shown\": $(cat "$out/stderr")"
  [ -s "$calls" ] && fail "$name: called $(tr '\n' ';' <"$calls")"
  [ -e "$out/cache/carvelle" ] && fail "$name: made the cache folder"
}
os_release 'PRETTY_NAME="Ubuntu 22.04.4 LTS"' 'ID=ubuntu' 'ID_LIKE=debian' 'VERSION_ID="22.04"'
check_refused ubuntu "Ubuntu 22.04.4 LTS"
os_release 'PRETTY_NAME="Debian GNU/Linux 11 (bullseye)"' 'ID=debian' 'VERSION_ID="11"'
check_refused bullseye "Debian GNU/Linux 11 (bullseye)"
os_release 'PRETTY_NAME="Debian GNU/Linux trixie/sid"' 'ID=debian'
check_refused testing "Debian GNU/Linux trixie/sid"
rm -f "$work/os-release"
check_refused missing "$work/os-release"

# setup --prefix, with the stand-ins and no os-release: a setup that did
# more than answer would stop at once.
ask_prefix() {
  : >"$calls"
  env -u CARVELLE_DEPS -u XDG_CACHE_HOME PATH="$work/bin:$PATH" CALLS="$calls" \
    CARVELLE_OS_RELEASE="$work/no-os-release" "$@" "$setup" --prefix
  [ -s "$calls" ] && fail "--prefix called $(tr '\n' ';' <"$calls")"
}

# --- The dependency builds ---------------------------------------------
debian12="$work/debian12"
printf '%s\n' 'PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"' 'ID=debian' 'VERSION_ID="12"' >"$debian12"

# Small source trees shaped like the three packages.
fake_sources() {
  local at="$1"
  mkdir -p "$at/libjpeg-turbo-9.9" "$at/giflib-9.9" "$at/googletest-9.9"
  cat >"$at/libjpeg-turbo-9.9/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.13)
project(jpeg C)
add_library(jpeg-static STATIC jcapi.c)
set_target_properties(jpeg-static PROPERTIES OUTPUT_NAME jpeg)
file(WRITE ${CMAKE_BINARY_DIR}/jconfig.h "#define JPEG_LIB_VERSION 62\n")
CMAKE
  echo 'int jpeg_fake(void) { return 62; }' >"$at/libjpeg-turbo-9.9/jcapi.c"
  for h in jpeglib jmorecfg jerror; do echo "/* $h */" >"$at/libjpeg-turbo-9.9/$h.h"; done
  for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    echo "int ${f//-/_}_fake(void) { return 5; }" >"$at/giflib-9.9/$f.c"
  done
  echo '/* gif_lib */' >"$at/giflib-9.9/gif_lib.h"
  cat >"$at/googletest-9.9/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.13)
project(googletest NONE)
install(FILES gtest.h DESTINATION include/gtest)
CMAKE
  echo '/* gtest */' >"$at/googletest-9.9/gtest.h"
}

check_built() {
  local prefix="$1"
  for f in lib/libjpeg.a lib/libgif.a include/jpeglib.h include/jconfig.h include/gif_lib.h include/gtest/gtest.h; do
    [ -f "$prefix/$f" ] || fail "success: no $f in $prefix"
  done
}

fake_sources "$work/sources-good"
run_setup success CARVELLE_OS_RELEASE="$debian12" FAKE_SOURCES="$work/sources-good"
[ "$status" = 0 ] || fail "success: exit code $status: $(cat "$out/stderr")"
[ -s "$out/stdout" ] && fail "success: not quiet on stdout: $(head -5 "$out/stdout")"
[ -s "$out/stderr" ] && fail "success: not quiet on stderr: $(head -5 "$out/stderr")"
grep -qx 'apt-get source -q libjpeg-turbo giflib googletest' "$calls" || fail "success: the sources were not fetched"
prefix="$(ask_prefix HOME="$out/home" XDG_CACHE_HOME="$out/cache")"
[ "$prefix" = "$out/cache/carvelle/deps/i686-w64-mingw32" ] || fail "--prefix names $prefix"
check_built "$prefix"
[ -f "$out/cache/carvelle/deps/.built-3" ] || fail "success: no stamp"
[ -e "$out/home/.cache" ] && fail "success: wrote under HOME although XDG_CACHE_HOME is set"
# Built once, a second run finds everything and asks for nothing.
run_setup success CARVELLE_OS_RELEASE="$debian12" FAKE_SOURCES=/nonexistent
[ "$status" = 0 ] || fail "second run: exit code $status: $(cat "$out/stderr")"
grep -q '^apt-get' "$calls" && fail "second run: called $(grep '^apt-get' "$calls")"

# --prefix follows CARVELLE_DEPS, then XDG_CACHE_HOME, then HOME.
# "-" leaves the variable unset, "=" sets it empty, which counts as unset;
# W stands for the work folder.
while read -r deps xdg home expected; do
  settings=(HOME="${home//W/$work}")
  [ "$deps" = - ] || settings+=("CARVELLE_DEPS=${deps//W/$work}")
  [ "$xdg" = = ] && xdg=
  [ "$xdg" = - ] || settings+=("XDG_CACHE_HOME=${xdg//W/$work}")
  got="$(ask_prefix "${settings[@]}")"
  [ "$got" = "${expected//W/$work}" ] || fail "--prefix with ${settings[*]}: $got, not ${expected//W/$work}"
done <<'TABLE'
W/d W/x W/h W/d/i686-w64-mingw32
- W/x W/h W/x/carvelle/deps/i686-w64-mingw32
- - W/h W/h/.cache/carvelle/deps/i686-w64-mingw32
- = W/h W/h/.cache/carvelle/deps/i686-w64-mingw32
TABLE
for made in d x h; do
  [ -e "$work/$made" ] && fail "--prefix made $work/$made"
done

# One step fails: its name, the end of the log with the reason, the log's
# path; no stamp, so the next run builds again.
check_failure() {
  local name="$1" step="$2" reason="$3"
  run_setup "failure-$name" CARVELLE_OS_RELEASE="$debian12" FAKE_SOURCES="$work/sources-$name"
  local log="$out/cache/carvelle/deps/build.log"
  [ "$status" != 0 ] || fail "$name: exit code 0"
  grep -qF "scripts/setup: $step; the end of its log:" "$out/stderr" || fail "$name: does not name the step: $(cat "$out/stderr")"
  grep -qF "$reason" "$out/stderr" || fail "$name: does not show the reason: $(cat "$out/stderr")"
  grep -qF "the whole log is $log" "$out/stderr" || fail "$name: does not name the log: $(cat "$out/stderr")"
  grep -qF "$reason" "$log" || fail "$name: the log lacks the reason"
  [ -e "$out/cache/carvelle/deps/.built-3" ] && fail "$name: stamped although it failed"
  [ -s "$out/stdout" ] && fail "$name: wrote to stdout: $(head -5 "$out/stdout")"
}
fake_sources "$work/sources-jpeg"
echo 'message(FATAL_ERROR "jsimd needs nasm 2.13 or later")' >>"$work/sources-jpeg/libjpeg-turbo-9.9/CMakeLists.txt"
check_failure jpeg "configuring libjpeg-turbo failed" "jsimd needs nasm 2.13 or later"
fake_sources "$work/sources-gif"
echo '#error "gif_hash.h: no such file"' >"$work/sources-gif/giflib-9.9/gif_hash.c"
check_failure gif "building giflib failed" "gif_hash.h: no such file"
mkdir -p "$work/sources-none"
check_failure none "fetching the source packages gave no libjpeg-turbo" "Reading package lists..."

if [ "$failures" -gt 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "all passed"
