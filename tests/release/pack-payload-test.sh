#!/usr/bin/env bash
# pack-payload-test.sh PACK_SCRIPT SEVENZIP PROGRAM: the payload packing keeps the
# smaller of its two packings, with and without the executable filter: with it for
# real code (PROGRAM, a 32-bit program of ours), without it for a program-looking
# file of random bytes; the archive holds the tree, the same tree packs to the same
# bytes, and no packing is left behind.
set -u
pack=$1 sevenzip=$2 program=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { # name condition...
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; else echo "FAIL: $name"; fail=1; fi
}
# case NAME FILTER: packs $work/NAME and expects FILTER ("with" or "without") kept.
case_() {
  local name=$1 expected=$2 tree=$work/$1 archive=$work/$1.7z out
  out=$(cmake -DTREE="$tree" -DARCHIVE="$archive" -DSOLID=4m -DSEVENZIP="$sevenzip" -P "$pack" 2>&1)
  echo "$out"
  check "$name: packed $expected the executable filter" grep -q "packed $expected the executable filter" <<<"$out"
  local with without kept
  with=$(sed -n 's/.*: \([0-9]*\) bytes with it, \([0-9]*\) without.*/\1/p' <<<"$out")
  without=$(sed -n 's/.*: \([0-9]*\) bytes with it, \([0-9]*\) without.*/\2/p' <<<"$out")
  kept=$(stat -c %s "$archive" 2>/dev/null || echo 0)
  check "$name: the archive is the smaller packing ($kept of $with and $without)" \
    test "$kept" -gt 0 -a "$kept" -le "$with" -a "$kept" -le "$without"
  check "$name: no packing left behind" test ! -e "$archive.filtered" -a ! -e "$archive.plain"
  rm -rf "$work/out"
  "$sevenzip" x -bso0 -bsp0 -o"$work/out" "$archive" >/dev/null 2>&1
  check "$name: the archive holds the tree" diff -r "$tree" "$work/out"
  cp "$archive" "$work/first.7z"
  cmake -DTREE="$tree" -DARCHIVE="$archive" -DSOLID=4m -DSEVENZIP="$sevenzip" -P "$pack" >/dev/null 2>&1
  check "$name: the same tree packs to the same bytes" cmp -s "$archive" "$work/first.7z"
}
mkdir -p "$work/code/InstallDir" "$work/noise/InstallDir"
cp "$program" "$work/code/InstallDir/Program.exe"
echo "a text beside the program" > "$work/code/InstallDir/readme.txt"
# The program's own headers, then random bytes: 7-Zip takes it for a program.
python3 - "$program" "$work/noise/InstallDir/Program.exe" <<'PY'
import random, sys
head = open(sys.argv[1], "rb").read(4096)
open(sys.argv[2], "wb").write(head + random.Random(5).randbytes(1 << 20))
PY
case_ code with
case_ noise without
[ $fail = 0 ] && echo "passed" || echo "failed"
exit $fail
