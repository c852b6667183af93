#!/usr/bin/env bash
# The program starts from a folder that also holds DLLs under system DLLs' names: comctl32, msimg32
# and every one that it loads ahead from the system directory. Wine is told to take such a copy
# first, as Windows does for any DLL that is no KnownDLL. Through both commands none of them may be
# loaded, where the program uses SetDefaultDllDirectories and where it does without (Vista).
# $1: the exe to try, by default the build's.
given=${1:+$(realpath "$1")}
source "$(dirname "$0")/checks.sh"
exe=${given:-$BUILD/win32/CertSetup.exe}
driver=$BUILD/win32-tests/tests/CertSetupDriver.exe

mapfile -t names < <(sed -n '/kLoadedByBareName\[\] = {/,/^};/s/^ *"\([a-z0-9]*\.dll\)".*/\1/p' framework/SystemDlls.cpp)
check "the program's list of DLLs loaded ahead reads, comctl32 and msimg32 among them" \
  '[ "$(printf "%s\n" "${names[@]}" | grep -cx "comctl32.dll\|msimg32.dll")" = 2 ]'
# Wine's own user32 imports version.dll, so Wine loads a copy beside any program that imports
# user32 before the program runs at all; Windows' user32 imports no version.dll.
mapfile -t names < <(printf '%s\n' "${names[@]}" | grep -vx version.dll)
echo "planted: ${names[*]}"

# A folder as a download or a share leaves it: the exe beside the planted DLLs (the driver adds a
# certificate to pick).
folder=$tmp/Downloads
mkdir "$folder"
i686-w64-mingw32-gcc -O2 -shared -nostdlib -e _DllMain@12 -o "$tmp/planted.dll" tests/release/PlantedDll.c -lkernel32
for name in "${names[@]}"; do cp "$tmp/planted.dll" "$folder/$name"; done
cp "$exe" "$folder/CertSetup.exe"

# A Wine prefix of its own, as the Windows version it reports is set for the program below.
export WINEPREFIX=$tmp/wineprefix
source tools/wine-env.sh
trap 'wine_stop; rm -rf "$tmp"' EXIT
wine_prefix_ready
wine_map_drives e "$tmp/drives/e" floppy f "$tmp/drives/f" floppy
overrides=$(printf '%s\n' "${names[@]%.dll}" | paste -sd,)=n,b

# $1: the Windows that the run stands for.
run_among_planted_dlls() {
  rm -f "$folder"/*.loaded
  local status=0
  CERTSETUP_PLANTED_DIR=$folder WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$overrides" \
    timeout 300 tools/with-display.sh wine "$driver" --gtest_filter='AmongPlantedDlls.*' >"$tmp/log" 2>&1 || status=$?
  grep -q '^\[  PASSED  \] 1 test' "$tmp/log" || { status=1; cat "$tmp/log"; }
  loaded=$(cd "$folder" && shopt -s nullglob && traces=(*.loaded) && echo "${traces[@]%.loaded}")
  check "$1: both commands run to their end" '[ "$status" -eq 0 ]'
  check "$1: no planted DLL is loaded${loaded:+ (loaded: $loaded)}" '[ -z "$loaded" ]'
}

run_among_planted_dlls "with SetDefaultDllDirectories"
wine reg add 'HKCU\Software\Wine\AppDefaults\CertSetup.exe' /v Version /d vista /f >/dev/null 2>&1
wine_stop
run_among_planted_dlls "Vista, without it"
tally_exit
