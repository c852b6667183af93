#!/usr/bin/env bash
# shellcheck disable=SC2317 # the conditions of the checks are functions that check calls by name
# The program starts in a folder that also holds DLLs under the names of system DLLs that are no
# KnownDLLs, once with the exe beside them and once with the exe in a folder of its own, as a
# shortcut or a command line may start it. Wine is told to take such a copy first, as Windows does
# for any DLL that is no KnownDLL. Through both commands none of them may be loaded, where the
# program uses SetDefaultDllDirectories and where it does without (Vista).
# $1: the exe to try, by default the build's.
given=${1:+$(realpath "$1")}
source "$(dirname "$0")/checks.sh"
exe=${given:-$BUILD/win32/CertSetup.exe}
driver=$BUILD/win32-tests/tests/CertSetupDriver.exe

# What the file dialog and the message boxes load by bare name, kept apart from the program's own
# list (framework/SystemDlls.cpp), so that a name dropped there is still planted here. Seen with
# WINEDEBUG=+loaddll under Wine, and reported by installer builders for Windows XP to 10.
planted=(
  msimg32.dll    # Wine's file dialog
  comctl32.dll   # Wine's file dialog, which imports it
  uxtheme.dll    # Wine's comctl32 and a first window; OLE on Vista
  dwmapi.dll     # uxtheme on 7
  setupapi.dll   # the shell's list of drives on XP
  profapi.dll    # userenv and crypt32 on 7
  userenv.dll    # the shell's profile folders on Vista
  apphelp.dll    # the shell on Vista
  propsys.dll    # the shell's property bags on Vista
  cryptbase.dll  # OLE's UUIDs on 7
  comres.dll     # the COM catalogue on XP
  clbcatq.dll    # the COM catalogue on XP
  ntmarta.dll    # the shell's access checks on 7
  oleacc.dll     # the shell's accessibility on Vista
  winspool.drv   # Wine's file dialog, which imports it
  compstui.dll   # Wine's winspool
)
# The program's table, one entry a line; a line of another shape in it stops the test, so that no
# entry goes unread.
table=$(sed -n '/^const LPCSTR kLoadedByBareName\[\] = {$/,/^};$/p' framework/SystemDlls.cpp | sed '1d;$d')
odd=$(grep -v '^    "[a-z0-9]*\.[a-z]*", *// ' <<<"$table" || true)
if [ -z "$table" ] || [ -n "$odd" ]; then
  echo "planted_dll_test: framework/SystemDlls.cpp's kLoadedByBareName is not one" \
    "'    \"name.dll\",  // why' a line${odd:+; these lines are not:}" >&2
  [ -z "$odd" ] || echo "$odd" >&2
  exit 1
fi
listed=()
while IFS= read -r line; do
  line=${line#*\"}
  listed+=("${line%%\"*}")
done <<<"$table"
# Wine's own user32 imports version.dll, so Wine loads a copy in the exe's folder for any program
# that imports user32, before the program runs at all; Windows' user32 imports no version.dll.
unplanted=$(comm -23 <(printf '%s\n' "${listed[@]}" | grep -vx version.dll | sort) <(printf '%s\n' "${planted[@]}" | sort))
all_planted() { [ "${#listed[@]}" -gt 0 ] && [ -z "$unplanted" ]; }
check "every DLL of the program's list is planted too${unplanted:+ (not: $unplanted)}" -- all_planted

# A folder as a download or a share leaves it, with a certificate to pick (the driver adds it), and
# a folder that holds nothing but the exe.
folder=$tmp/Downloads
clean=$tmp/Programs
mkdir "$folder" "$clean"
i686-w64-mingw32-gcc -O2 -shared -nostdlib -e _DllMain@12 -o "$tmp/planted.dll" tests/release/PlantedDll.c -lkernel32
for name in "${planted[@]}"; do cp "$tmp/planted.dll" "$folder/$name"; done
cp "$exe" "$folder/CertSetup.exe"
cp "$exe" "$clean/CertSetup.exe"

# A Wine prefix of its own, as the Windows version it reports is set for the program below.
export WINEPREFIX=$tmp/wineprefix
source tools/wine-env.sh
trap 'wine_stop; rm -rf "$tmp"' EXIT
wine_prefix_ready
wine_map_drives e "$tmp/drives/e" floppy f "$tmp/drives/f" floppy
overrides=$(printf '%s\n' "${planted[@]%.*}" | paste -sd,)=n,b

# $1: the Windows that the run stands for.
run_among_planted_dlls() {
  local where
  for where in "$folder" "$clean"; do
    rm -f "$folder"/*.loaded
    local status=0 what="$1, the exe beside the DLLs"
    [ "$where" = "$folder" ] || what="$1, the exe elsewhere"
    CERTSETUP_PLANTED_DIR=$folder CERTSETUP_PLANTED_EXE=$where/CertSetup.exe WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$overrides" \
      timeout 300 tools/with-display.sh wine "$driver" --gtest_filter='AmongPlantedDlls.*' >"$tmp/log" 2>&1 || status=$?
    grep -q '^\[  PASSED  \] 1 test' "$tmp/log" || status=1
    loaded=$(cd "$folder" && shopt -s nullglob && traces=(*.loaded) && echo "${traces[@]%.loaded}")
    check "$what: both commands run to their end" "$tmp/log" -- [ "$status" -eq 0 ]
    check "$what: no planted DLL is loaded${loaded:+ (loaded: $loaded)}" -- [ -z "$loaded" ]
  done
}

run_among_planted_dlls "with SetDefaultDllDirectories"
wine reg add 'HKCU\Software\Wine\AppDefaults\CertSetup.exe' /v Version /d vista /f >/dev/null 2>&1
wine_stop
run_among_planted_dlls "Vista, without it"
tally_exit
