#!/bin/sh
# The parts depend one way: each compiles against the include roots of the
# parts it may use (build/include/PART), so a header of any other part is
# not found. Checks both: what a part may name compiles, what it may not
# name fails for want of the header.
#
#   oneway.sh CXX INCLUDE-ROOT
set -u
cxx="$1"
roots="$2"
failed=0

# compile PARTS HEADER: the header included by a file that sees PARTS.
compile() {
  flags=""
  for part in $1; do flags="$flags -I$roots/$part"; done
  printf '#include "%s"\n' "$2" | "$cxx" -std=c++20 -fsyntax-only -x c++ $flags - 2>&1
}

may() {  # may "SEEN PARTS" HEADER
  if ! out="$(compile "$1" "$2")"; then
    echo "FAIL: with $1, $2 does not compile:"; echo "$out"; failed=1
  else
    echo "ok: with $1, $2 compiles"
  fi
}

maynot() {  # maynot "SEEN PARTS" HEADER
  if out="$(compile "$1" "$2")"; then
    echo "FAIL: with $1, $2 compiles"; failed=1
  elif ! printf '%s' "$out" | grep -q "$2: No such file"; then
    echo "FAIL: with $1, $2 fails for another reason:"; echo "$out"; failed=1
  else
    echo "ok: with $1, $2 is not found"
  fi
}

may "carvelle compiler mail vcl" compiler/Compiler.h
may "carvelle compiler mail vcl" mail/mailto.h
may "compiler vcl" compiler/Compiler.h
may "mail vcl" mail/mailto.h
for part in "compiler vcl" "mail vcl"; do
  maynot "$part" maker/pfform.h
done
maynot "compiler vcl" mail/mailto.h
maynot "mail vcl" compiler/Compiler.h
maynot "vcl" compiler/Compiler.h
maynot "vcl" mail/mailto.h
exit "$failed"
