#!/bin/bash
# Compile of a working player with a 5 MB and a 50 MB payload under wine,
# against cat of the same files, and the compile's peak working set, which
# must not grow with the payload.
#
#   bench/compile.sh            (after scripts/build)
source "$(dirname "$0")/lib.sh"
driver="$build/bench/compile_bench.exe"
bench_start compile "$driver"

mkdir -p "$work/program"
head -c 200000 /dev/urandom >"$work/program/runtime.dll"
head -c 30000 /dev/urandom >"$work/program/puzzle.class"
head -c 2000000 /dev/urandom >"$work/program/carv.exe"
head -c 150000 /dev/urandom >"$work/program/zipsfx32.bin"
head -c 4000 /dev/urandom >"$work/cat.html"

for mb in 5 50 5 50; do
  picture_bytes=$((mb * 1000000 - 2000000 - 150000 - 30000 - 4000))
  head -c "$picture_bytes" /dev/urandom >"$work/cat.jpg"
  files=("$work/program/runtime.dll" "$work/cat.html" "$work/cat.jpg" "$work/program/puzzle.class"
         "$work/program/carv.exe" "$work/program/zipsfx32.bin")
  # Warm the cache for both.
  cat "${files[@]}" >/dev/null
  start=$(date +%s%N)
  cat "${files[@]}" >"$work/cat.out"
  cat_ms=$(ms_since "$start")
  start=$(date +%s%N)
  line=$($run "$driver" "$(win "$work/program")\\" "$(win "$work/puzzle.exe")" "$(win "$work/cat.html")" \
         "$(win "$work/cat.jpg")" | tr -d '\r')
  wine_ms=$(ms_since "$start")
  payload=$(stat -c %s "$work/cat.out")
  # The working player starts with exactly the bytes that cat wrote.
  cmp -n "$payload" "$work/puzzle.exe" "$work/cat.out" || { echo "working player differs from cat" >&2; exit 1; }
  echo "payload ${mb} MB ($payload bytes with the player): cat ${cat_ms} ms; $line; whole wine run ${wine_ms} ms"
  rm -f "$work/puzzle.exe" "$work/cat.out"
done
