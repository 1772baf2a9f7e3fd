# Shared by bench/run-extract-bench and bench/run-extract-profile (sourced; needs
# root, prefix and work set): the prefix's environment, and how the payloads and
# the installers under test are built.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
settings=$("$root/scripts/wine-prefix" --prefix "$prefix")
while IFS= read -r setting; do
  export "$setting"
done <<<"$settings"
export WINEDEBUG=-all
wine=$WINELOADER
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | sed 's|/|\\|g')"; }
have32=1
/usr/lib/wine/wine --version >/dev/null 2>&1 || have32=0
measure=$build/bench/measure-tree
if [ ! -x "$measure" ] || [ "$root/bench/measure-tree.c" -nt "$measure" ]; then
  cc -O2 -Wall -o "$measure" "$root/bench/measure-tree.c"
fi
# A wineserver of its own for the run, kept up between the programs.
start_server() {
  # The product data of earlier runs (logs of 30,000 lines, uninstaller copies).
  rm -rf "$prefix"/drive_c/users/*/AppData/Roaming/belvane
  # A server left over from an earlier run would hold other settings.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
  wineserver -p
  # Wine's system processes start with the first program; start them outside the
  # measurement.
  "$wine" "$build/bench/EmbedPayload.exe" >/dev/null 2>&1 || true
  # The wineserver's CPU time is read from its /proc entry: its working folder
  # (/tmp/.wine-UID/ or a temporary folder, by build) is named after the
  # prefix's device and inode.
  local server_dir d
  server_dir=$(printf 'server-%x-%x' "$(stat -c %d "$prefix")" "$(stat -c %i "$prefix")")
  server_pid=
  for d in /proc/[0-9]*; do
    case $(cat "$d/comm" 2>/dev/null) in
      wineserver*) [[ $(readlink "$d/cwd" 2>/dev/null) != */$server_dir ]] || server_pid=${d#/proc/} ;;
    esac
  done
  [ -n "$server_pid" ] || echo "the prefix's wineserver was not found: its CPU time is not measured" >&2
}
ticks=$(getconf CLK_TCK)
server_cpu() {
  if [ -n "$server_pid" ] && [ -r "/proc/$server_pid/stat" ]; then
    sed 's/.*) //' "/proc/$server_pid/stat" | awk -v t="$ticks" '{printf "%.2f", ($12 + $13) / t}'
  else
    echo 0
  fi
}

pack() { # tree archive solid-block-size: packed as the installer build packs the payload
  cmake -DTREE="$1" -DARCHIVE="$2" -DSOLID="$3" -DSEVENZIP="$(command -v 7zz)" \
    -P "$root/product/PackPayload.cmake" >&2
}
embed() { # installer archive output
  "$wine" "$build/bench/EmbedPayload.exe" "$(winpath "$1")" "$(winpath "$2")" "$(winpath "$3")"
}
nsis() { # tree target output [uninstall]
  local script=$work/$(basename "$3" .exe).nsi
  {
    echo 'Unicode true'
    echo "Target $2"
    echo 'SetCompressor /SOLID lzma'
    echo 'SilentInstall silent'
    echo 'SilentUnInstall silent'
    echo 'RequestExecutionLevel user'
    echo "OutFile \"$3\""
    echo 'InstallDir "$TEMP\nsis-bench"'
    echo 'Section'
    echo '  SetOutPath "$INSTDIR"'
    echo "  File /r \"$1/InstallDir/*\""
    echo '  SetOutPath "$INSTDIR\appdata"'
    echo "  File /r \"$1/AppData/*\""
    [ -z "${4:-}" ] || echo '  WriteUninstaller "$INSTDIR\uninst.exe"'
    echo 'SectionEnd'
    [ -z "${4:-}" ] || printf '%s\n' 'Section Uninstall' '  RMDir /r "$INSTDIR"' 'SectionEnd'
  } > "$script"
  makensis -V1 "$script" >&2
}
# The decoding work alone: bench/DecodePayload.c linked with the very SDK library
# the installers link (the release build's for i686, BUILD_DIR's for x86_64), run
# three times on an archive; prints the least CPU time one thread needed to
# decode every block.
lzma_dir=$(sed -n 's/^QUOR_THIRD_PARTY_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")/lzma/C
decode_alone() { # target archive
  local exe=$work/DecodePayload-$1.exe library=$build/lib/liblzma_sdk.a
  [ "$1" = x86_64 ] || library=$root/build/lib/liblzma_sdk.a
  if [ ! -x "$exe" ]; then
    "$1-w64-mingw32-gcc" -O2 -w -municode -static -I"$lzma_dir" -o "$exe" "$root/bench/DecodePayload.c" \
      "$library" >&2
  fi
  for _ in 1 2 3; do "$wine" "$exe" "$(winpath "$2")"; done | awk '{printf "%.2f\n", $6}' | sort -g | head -n 1
}
facts() { # archive -> "entries unpacked_bytes blocks packed_bytes"
  7zz l -slt "$1" | awk -F' = ' -v size="$(stat -c %s "$1")" '
    /^Path = /{n++} /^Size = /{s+=$2} /^Blocks = /{if(!b) b=$2}
    END{print n - 1, s, b, size}'
}

