#!/usr/bin/env bash
# signed-build-test.sh SOURCE_DIR WORK_DIR TREE: the release programs built with a
# signing certificate. A throwaway certificate is made with openssl; the release
# tree TREE (left by the reproducibility test, so that nothing is compiled again) is
# configured with it and builds QuorSetup (and with it Uninstall). Then osslsigncode verifies the installer and the uninstaller taken out
# of the installer's own payload, and the signed 32-bit installer installs silently
# in the WOW64 prefix (scripts/wine-run32): it still finds and reads its payload.
set -u
src=$1 work=$2 tree=$3
prefix=${QUOR_WOW64_PREFIX:-$src/build/wow64prefix}
fail=0
check() { # check DESCRIPTION COMMAND...: runs it, reports ok or FAIL
  local what=$1; shift
  if "$@" >"$work/last.log" 2>&1; then echo "ok: $what"
  else echo "FAIL: $what"; sed 's/^/  /' "$work/last.log" | tail -20; fail=1; fi
}
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
  -subj "/CN=Quor throwaway test signer" -addext "extendedKeyUsage=codeSigning" \
  -addext "keyUsage=digitalSignature" >openssl.log 2>&1 || { cat openssl.log; exit 1; }

started=$(date +%s)
(cd "$src" && cmake --preset default -B "$tree" -DQUOR_SIGN_CERT="$work/cert.pem" \
  -DQUOR_SIGN_KEY="$work/key.pem") >configure.log 2>&1 || { tail -30 configure.log; exit 1; }
cmake --build "$tree" --target QuorSetup >build.log 2>&1 || { tail -40 build.log; exit 1; }
echo "signed build: $(( $(date +%s) - started )) s"
setup=$tree/bin/QuorSetup.exe

check "QuorSetup.exe carries a valid signature" osslsigncode verify -CAfile cert.pem -in "$setup"
check "the built Uninstall.exe carries a valid signature" \
  osslsigncode verify -CAfile cert.pem -in "$tree/bin/Uninstall.exe"

# The payload, taken out of the signed installer: 7-Zip opens the archive embedded in
# the program directly, or lists the program's resources, among them the archive.
mkdir -p pe payload
7zz x -y -bso0 -bsp0 -ope "$setup" >extract.log 2>&1
if [ -f pe/InstallDir/Uninstall.exe ]; then
  rmdir payload && mv pe payload
  echo "ok: 7-Zip reads the payload inside the signed installer"
else
  archive=
  while IFS= read -r -d '' file; do
    if [ "$(head -c 6 "$file" | od -An -tx1 | tr -d ' \n')" = 377abcaf271c ]; then archive=$file; break; fi
  done < <(find pe -type f -print0)
  if [ -z "$archive" ]; then
    echo "FAIL: no 7z archive in the signed installer"; cat extract.log; exit 1
  fi
  echo "ok: payload found among the signed installer's resources ($archive)"
  check "the payload unpacks" 7zz x -y -bso0 -bsp0 -opayload "$archive"
fi
check "the payload's Uninstall.exe carries a valid signature" \
  osslsigncode verify -CAfile cert.pem -in payload/InstallDir/Uninstall.exe
check "the payload's Uninstall.exe is the built one" cmp payload/InstallDir/Uninstall.exe \
  "$tree/bin/Uninstall.exe"

# Installed by the signed 32-bit installer.
target='C:\quor-signed-test'
installed=$prefix/drive_c/quor-signed-test
rm -rf "$installed"
"$src/scripts/wine-run32" "$setup" -silence "$target" >install.log 2>&1
rc=$?
if [ $rc = 0 ]; then echo "ok: the signed installer exits with 0"
else echo "FAIL: the signed installer exits with $rc"; tail -20 install.log; fail=1; fi
check "Quor.exe is installed as the payload has it" cmp "$installed/Quor.exe" payload/InstallDir/Quor.exe
check "the installed Uninstall.exe carries a valid signature" \
  osslsigncode verify -CAfile cert.pem -in "$installed/Uninstall.exe"
# What the installation registered goes again, so that later tests start from a clean prefix.
for key in 'HKCU\Software\belvane\quor' 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quor8'; do
  "$src/scripts/wine-run32" reg delete "$key" /f >/dev/null 2>&1
done
for value in Quor QuorAssistant; do
  "$src/scripts/wine-run32" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v "$value" /f \
    >/dev/null 2>&1
done
rm -rf "$installed"

[ $fail = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
