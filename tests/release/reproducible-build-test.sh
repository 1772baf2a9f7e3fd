#!/usr/bin/env bash
# reproducible-build-test.sh SOURCE_DIR WORK_DIR: two clean builds of the release
# programs, in folders of different names and without the compiler cache, give
# byte-identical QuorSetup.exe and Uninstall.exe. Only QuorSetup is built (it needs
# Uninstall and the product's programs for its payload). Prints what each build cost.
set -u
src=$1 work=$2
export CCACHE_DISABLE=1
rm -rf "$work"
mkdir -p "$work"
fail=0
total_started=$(date +%s)
for tree in first second-build; do
  started=$(date +%s)
  (cd "$src" && cmake --preset default -B "$work/$tree") >"$work/$tree-configure.log" 2>&1 ||
    { tail -30 "$work/$tree-configure.log"; exit 1; }
  cmake --build "$work/$tree" --target QuorSetup >"$work/$tree-build.log" 2>&1 ||
    { tail -40 "$work/$tree-build.log"; exit 1; }
  echo "build $tree: $(( $(date +%s) - started )) s"
done
echo "both builds: $(( $(date +%s) - total_started )) s"
for program in Uninstall.exe QuorSetup.exe; do
  a=$work/first/bin/$program b=$work/second-build/bin/$program
  if cmp -s "$a" "$b"; then
    echo "ok: $program is the same in both builds ($(stat -c %s "$a") bytes, sha256 $(sha256sum "$a" | cut -c1-16)...)"
  else
    echo "FAIL: $program differs between the builds: $(cmp "$a" "$b" | head -1)"
    fail=1
  fi
done
# The payload too, since a difference there is easier to find than inside the installer.
if ! cmp -s "$work/first/payload/quor.7z" "$work/second-build/payload/quor.7z"; then
  echo "FAIL: the payload archives differ"
  fail=1
fi
[ $fail = 0 ] && rm -rf "$work"
[ $fail = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
