#!/bin/bash
# A "Both" build of a 20 MB JPEG on the program's forms under wine, against
# what it amounts to on the Linux side in the same run: copying the picture
# and the applet beside the page, writing the working player (runtime.dll
# and the payload files, back to back) and zipping it with Info-ZIP's
# zip -6. Target: the build takes at most 1.5 times as long.
#
#   bench/build.sh            (after scripts/build; needs ImageMagick)
source "$(dirname "$0")/lib.sh"
driver="$build/bench/build_bench.exe"
bench_start build "$driver"

mkdir -p "$work/program" "$work/out" "$work/linux"
cp "$fixtures/standin_player.exe" "$work/program/runtime.dll"
cp "$fixtures/standin_stub.exe" "$work/program/zipsfx32.bin"
head -c 30000 /dev/urandom >"$work/program/puzzle.class"
cp "$driver" "$work/program/carv.exe"
# Noise does not compress: a JPEG of about 20 MB.
convert -size 2950x2950 xc: +noise Random -quality 97 "$work/cat.jpg"
picture_mb=$(awk "BEGIN { printf \"%.1f\", $(stat -c %s "$work/cat.jpg") / 1e6 }")

player="$build/wineprefix/drive_c/windows/puzzle.exe"
for round in 1 2 3; do
  rm -rf "$work/out"/* "$work/linux"/*
  line=$($run "$driver" "$(win "$work/program")\\" "$(win "$work/cat.jpg")" "$(win "$work/out")\\" | tr -d '\r')
  build_ms=$(echo "$line" | sed -n 's/^build \([0-9.]*\) ms.*/\1/p')
  [ -f "$work/out/cat.exe" ] || { echo "no puzzle: $line" >&2; exit 1; }

  # The same work on the Linux side, from warm caches as the build had.
  files=("$work/program/runtime.dll" "$work/out/cat.html" "$work/cat.jpg" "$work/program/puzzle.class"
         "$work/program/carv.exe" "$work/program/zipsfx32.bin")
  cat "${files[@]}" >/dev/null
  start=$(date +%s%N)
  cp "$work/cat.jpg" "$work/program/puzzle.class" "$work/linux/"
  cat "${files[@]}" >"$work/linux/puzzle.exe"
  (cd "$work/linux" && zip -q -6 cat.zip puzzle.exe)
  linux_ms=$(awk "BEGIN { printf \"%.1f\", ($(date +%s%N) - $start) / 1e6 }")
  ratio=$(awk "BEGIN { printf \"%.2f\", $build_ms / $linux_ms }")
  echo "round $round: picture $picture_mb MB, working player $(stat -c %s "$player") bytes," \
       "puzzle $(stat -c %s "$work/out/cat.exe") bytes; build $build_ms ms;" \
       "cp + cat + zip -6 $linux_ms ms; ratio $ratio (target <= 1.5)"
done
