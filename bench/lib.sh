# The set-up of the benchmark scripts, sourced after scripts/build:
#   source "$(dirname "$0")/lib.sh"
#   bench_start NAME FILE
# FILE is what the benchmark runs (the build makes it). Gives here (the
# checkout), build, run (wine-run in the build's prefix), fixtures, and work:
# a new folder, removed at exit; wine is booted.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CARVELLE_BUILD:-$here/build}"
run="$here/scripts/wine-run $build/wineprefix"
fixtures="$build/tests/fixtures"

# A Linux path as wine sees it (Z: maps the root).
win() { echo "Z:${1//\//\\}"; }
# Milliseconds since START, a date +%s%N.
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

bench_start() {
  [ -f "$2" ] || { echo "build first: scripts/build" >&2; exit 1; }
  work="$(mktemp -d "$build/bench-$1.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  $run --boot >/dev/null 2>&1 || true
}
