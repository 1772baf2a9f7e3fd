#!/usr/bin/env bash
# check-stripped.sh OBJDUMP PROGRAM.exe...: the programs users download carry no
# debug sections, no symbol table and no C++ stream library (which alone would
# double the installer's code; its base class leaves the type name St8ios_base).
set -u
objdump=$1
shift
fail=0
for exe in "$@"; do
  sections=$("$objdump" -h "$exe") || { echo "FAIL: cannot read $exe"; fail=1; continue; }
  debug=$(printf '%s\n' "$sections" | awk 'NF >= 7 && $2 ~ /^(\.debug|\.zdebug|\.stab)/ {print $2}')
  if [ -n "$debug" ]; then echo "FAIL: $exe has debug sections: $(echo $debug)"; fail=1
  else echo "ok: $exe has no debug sections"; fi
  symbols=$("$objdump" -t "$exe" | grep -c '^\[' || true)
  if [ "$symbols" != 0 ]; then echo "FAIL: $exe has $symbols symbols"; fail=1
  else echo "ok: $exe has no symbol table"; fi
  if grep -q 'St8ios_base' "$exe"; then echo "FAIL: $exe carries the stream library"; fail=1
  else echo "ok: $exe carries no stream library"; fi
done
[ $fail = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
