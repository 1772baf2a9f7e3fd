#!/usr/bin/env bash
# reproducible-build-test.sh SOURCE_DIR TREE REFERENCE_BIN: a clean build of the
# release programs in a folder of another name and without the compiler cache
# gives the same QuorSetup.exe and Uninstall.exe, byte for byte, as the build in
# REFERENCE_BIN (the default preset's own tree). Only QuorSetup is built (it needs
# Uninstall and the product's programs for its payload). The tree is kept for the
# signing test, which builds on it. Prints what the build cost.
set -u
src=$1 tree=$2 reference=$3
export CCACHE_DISABLE=1
rm -rf "$tree"
mkdir -p "$tree"
fail=0
started=$(date +%s)
(cd "$src" && cmake --preset default -B "$tree") >"$tree.configure.log" 2>&1 ||
  { tail -30 "$tree.configure.log"; exit 1; }
cmake --build "$tree" --target QuorSetup >"$tree.build.log" 2>&1 || { tail -40 "$tree.build.log"; exit 1; }
echo "clean build without the compiler cache: $(( $(date +%s) - started )) s"
for program in Uninstall.exe QuorSetup.exe; do
  a=$reference/$program b=$tree/bin/$program
  if [ ! -f "$a" ]; then
    echo "FAIL: $a is missing: build the default preset first"
    fail=1
  elif cmp -s "$a" "$b"; then
    echo "ok: $program is the same in both builds ($(stat -c %s "$a") bytes, sha256 $(sha256sum "$a" | cut -c1-16)...)"
  else
    echo "FAIL: $program differs between the builds: $(cmp "$a" "$b" | head -1)"
    fail=1
  fi
done
[ $fail = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
