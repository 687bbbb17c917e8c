#!/bin/bash
# Packing a working player of 5 MB and of 50 MB into the finished puzzle
# (makesfx under wine) against Info-ZIP's zip -6 of the same file: times,
# sizes, and the packing's peak memory, which must not grow with the file.
#
#   bench/pack.sh            (after scripts/build)
source "$(dirname "$0")/lib.sh"
bench_start pack "$fixtures/makesfx_run.exe"

mkdir -p "$work/program" "$work/windows" "$work/output"
cp "$fixtures/standin_stub.exe" "$work/program/ZipSFX32.bin"
stub=$(( $(stat -c %s "$work/program/ZipSFX32.bin") + 22 ))

# A player as a puzzle makes it: 40% picture bytes that do not compress,
# 60% program code and text that do (the libraries of the cross compiler).
make_player() {  # make_player MB
  python3 - "$1" "$work/windows/puzzle.exe" <<'PY'
import glob, os, sys
total = int(sys.argv[1]) * 1_000_000
random_part = total * 4 // 10
with open(sys.argv[2], "wb") as out:
    out.write(os.urandom(random_part))
    left = total - random_part
    while left > 0:
        for path in sorted(glob.glob("/usr/i686-w64-mingw32/lib/*.a")):
            data = open(path, "rb").read()[:left]
            out.write(data)
            left -= len(data)
            if left == 0:
                break
PY
}

printf '%-6s %-12s %-22s %-22s %-28s\n' size player "zip -6" "makesfx (in process)" "makesfx peak memory"
for mb in 5 50 5 50; do
  make_player "$mb"
  player=$(stat -c %s "$work/windows/puzzle.exe")
  cat "$work/windows/puzzle.exe" >/dev/null  # warm the cache for both

  rm -f "$work/ref.zip"
  start=$(date +%s%N)
  (cd "$work/windows" && zip -q -6 "$work/ref.zip" puzzle.exe)
  zip_ms=$(ms_since "$start")
  zip_size=$(stat -c %s "$work/ref.zip")

  start=$(date +%s%N)
  line=$($run "$fixtures/makesfx_run.exe" "$(win "$work/program")" "$(win "$work/windows/puzzle.exe")" \
         "$(win "$work/output/puzzle-$mb.exe")" | tr -d '\r')
  wine_ms=$(ms_since "$start")
  [[ "$line" == packed* ]] || { echo "makesfx_run: $line" >&2; exit 1; }
  seconds=$(sed -E 's/packed in ([0-9.]+) s.*/\1/' <<<"$line")
  peak=$(sed -E 's/.*peak working set ([0-9]+) KB, peak private ([0-9]+) KB/\1 KB set, \2 KB private/' <<<"$line")
  # The zip part alone: what follows the stub and the block.
  ours=$(( $(stat -c %s "$work/output/puzzle-$mb.exe") - stub ))
  unzip -p "$work/output/puzzle-$mb.exe" puzzle.exe | cmp -s - "$work/windows/puzzle.exe" ||
    { echo "the packed player differs" >&2; exit 1; }
  growth=$(python3 -c "print(f'{($ours - $zip_size) * 100 / $zip_size:+.3f}%')")
  printf '%-6s %-12s %-22s %-22s %-28s\n' "${mb}MB" "$player" "${zip_ms} ms ${zip_size} B" \
    "$(python3 -c "print(int($seconds*1000))") ms ${ours} B ($growth)" "$peak"
  echo "       whole wine run of makesfx_run: ${wine_ms} ms"
  rm -f "$work/output/puzzle-$mb.exe"
done
