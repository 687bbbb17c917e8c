#!/bin/bash
# Packs a working player with makesfx (under wine), then reads the finished
# puzzle with three zip readers of other authors: Info-ZIP unzip, Python's
# zipfile and 7-Zip.
#
#   readers.sh WINE-RUN PREFIX FIXTURES WORK readers
#   readers.sh WINE-RUN PREFIX FIXTURES WORK fulldisk   (exit 77: skipped)
#
# fulldisk packs onto the full disk of tests/support/disks.sh under
# CARVELLE_DISKS.
set -euo pipefail
wine_run="$1" prefix="$2" fixtures="$3" work="$4" mode="$5"

winpath() { echo "Z:${1//\//\\}"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/program" "$work/windows" "$work/output"
cp "$fixtures/standin_stub.exe" "$work/program/ZipSFX32.bin"

# A working player: incompressible picture bytes, then compressible text.
python3 - "$work/windows/puzzle.exe" <<'PY'
import random, sys
r = random.Random(17)
data = bytes(r.getrandbits(8) for _ in range(400_000))
data += b"".join(b'<param name="piece%d" value="%d">\r\n' % (i, i * 7) for i in range(30_000))
open(sys.argv[1], "wb").write(data)
PY

pack() {  # pack OUTPUT: prints makesfx_run's line, returns its exit code
  "$wine_run" "$prefix" "$fixtures/makesfx_run.exe" "$(winpath "$work/program")" \
    "$(winpath "$work/windows/puzzle.exe")" "$(winpath "$1")" | tr -d '\r'
}

if [ "$mode" = fulldisk ]; then
  player_sum="$(sha256sum <"$work/windows/puzzle.exe")"
  # 512 KiB: room for the stub and the block, not for the whole archive:
  # the writes of the entry's deflated data fall short.
  full="${CARVELLE_DISKS:-}/full"
  if [ ! -f "$full.ready" ]; then echo "no small disk mounted (needs root)"; exit 77; fi
  find "$full" -mindepth 1 -delete
  set +e
  message="$(pack "$full/Beach Day.exe")"
  code=$?
  set -e
  echo "makesfx_run: $message"
  [ "$code" = 1 ] || fail "packing onto a full disk did not fail (exit $code)"
  [ "$message" = "Not enough room to write archive" ] || fail "message: $message"
  [ -z "$(ls -A "$full")" ] || fail "left on the full disk: $(ls -A "$full")"
  tmpstub="$(ls "$prefix"/drive_c/users/*/[Tt]emp/tmpstub.exe 2>/dev/null || true)"
  [ -z "$tmpstub" ] || fail "tmpstub.exe left behind: $tmpstub"
  [ "$(sha256sum <"$work/windows/puzzle.exe")" = "$player_sum" ] || fail "the working player changed"
  echo "full disk: refused, nothing left"
  exit 0
fi

puzzle="$work/output/Beach Day.exe"
line="$(pack "$puzzle")" || fail "makesfx_run: $line"
echo "makesfx_run: $line"
stub_size=$(stat -c %s "$work/program/ZipSFX32.bin")

# Info-ZIP: every offset must be right as written, so no "extra bytes" note.
out="$(unzip -t "$puzzle" 2>&1)" || fail "unzip -t: $out"
echo "$out"
grep -q "No errors detected" <<<"$out" || fail "unzip found errors"
! grep -qi "extra bytes" <<<"$out" || fail "unzip had to adjust offsets"
[ "$(unzip -Z1 "$puzzle")" = "puzzle.exe" ] || fail "unzip lists: $(unzip -Z1 "$puzzle")"
unzip -p "$puzzle" puzzle.exe | cmp - "$work/windows/puzzle.exe" || fail "unzip's copy differs"

# Python's zipfile.
python3 - "$puzzle" "$work/windows/puzzle.exe" "$stub_size" <<'PY' || fail "python zipfile"
import sys, zipfile
puzzle, player, stub = sys.argv[1], open(sys.argv[2], "rb").read(), int(sys.argv[3])
with zipfile.ZipFile(puzzle) as z:
    assert z.testzip() is None
    infos = z.infolist()
    assert [i.filename for i in infos] == ["puzzle.exe"], infos
    i = infos[0]
    assert i.compress_type == zipfile.ZIP_DEFLATED
    assert i.header_offset == stub + 22, (i.header_offset, stub)
    assert i.create_system == 0 and i.create_version == 20 and i.extract_version == 20
    assert i.flag_bits == 0 and i.extra == b"" and i.comment == b""
    assert z.read("puzzle.exe") == player
print("python zipfile: one deflated entry puzzle.exe at", stub + 22, "equal to the working player")
PY

# 7-Zip, left to find the archive type itself.
out="$(7z t "$puzzle" 2>&1)" || fail "7z t: $out"
grep -q "Everything is Ok" <<<"$out" || fail "7z: $out"
grep -qi "warning" <<<"$out" && fail "7z warns: $out"
slt="$(7z l -slt "$puzzle")"
grep -qx "Type = zip" <<<"$slt" || fail "7z type: $slt"
grep -qx "Path = puzzle.exe" <<<"$slt" || fail "7z path: $slt"
grep -qx "Method = Deflate" <<<"$slt" || fail "7z method: $slt"
echo "7z: Everything is Ok"

# The entry's time is the working player's last write in MS-DOS form, local
# time: the same instant packed in zones east and west of UTC reads back as
# each zone's wall clock (two-second steps). Zones without daylight saving,
# since the system converts with the bias in force now; written as POSIX
# rules, so that no time zone database is needed.
touch -d '2025-06-15 10:20:31 UTC' "$work/windows/puzzle.exe"
for zone in UTC0 JST-9 IST-5:30 HST10; do
  zoned="$work/output/zoned.exe"
  line="$(TZ="$zone" pack "$zoned")" || fail "makesfx_run in $zone: $line"
  python3 - "$zoned" "$zone" <<'PY' || fail "the entry's time in $zone"
import sys, zipfile
expected = {"UTC0": (2025, 6, 15, 10, 20, 30), "JST-9": (2025, 6, 15, 19, 20, 30),
            "IST-5:30": (2025, 6, 15, 15, 50, 30), "HST10": (2025, 6, 15, 0, 20, 30)}[sys.argv[2]]
got = zipfile.ZipFile(sys.argv[1]).infolist()[0].date_time
assert got == expected, (sys.argv[2], got, expected)
print("local time in", sys.argv[2], got)
PY
done
