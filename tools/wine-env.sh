# shellcheck shell=bash
# Sourced: the throwaway Wine prefix under build/ and the environment every Wine run here uses.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
: "${BUILD:=build}"
case "$BUILD" in /*) build_dir=$BUILD ;; *) build_dir=$repo_root/$BUILD ;; esac

export WINEPREFIX=${WINEPREFIX:-$build_dir/wineprefix}
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree=;mshtml=;winemenubuilder.exe=d'
# Wine takes ANSI code page 932 from the Japanese locale.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

# Creates the prefix once, and applies the settings that make it behave like a Japanese desktop
# whenever they change.
wine_prefix_ready() {
  local settings=$repo_root/tools/wine-settings.reg stamp
  stamp=$(sha1sum <"$settings")
  [ -f "$WINEPREFIX/.certsetup-ready" ] && [ "$(cat "$WINEPREFIX/.certsetup-ready")" = "$stamp" ] && return 0
  mkdir -p "$WINEPREFIX"
  [ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }
  wine regedit /S "$(winepath -w "$settings")" >/dev/null 2>&1
  wineserver -w
  echo "$stamp" >"$WINEPREFIX/.certsetup-ready"
}

# Stops the prefix's wineserver and every Wine process of it, if any is running.
wine_stop() {
  wineserver -k 2>/dev/null || true
}

# Maps drive letters to folders with Wine drive types (floppy: removable, hd: fixed), given as
# letter, folder, type, letter, folder, type, ...; then restarts the wineserver, which reads the
# drive types only when it starts.
wine_map_drives() {
  while [ $# -ge 3 ]; do
    local letter=$1 folder=$2 type=$3
    shift 3
    mkdir -p "$folder"
    ln -sfn "$folder" "$WINEPREFIX/dosdevices/$letter:"
    wine reg add 'HKLM\Software\Wine\Drives' /v "$letter:" /d "$type" /f >/dev/null 2>&1
  done
  [ $# -eq 0 ] || { echo "wine_map_drives: letter, folder and type expected" >&2; return 2; }
  wine_stop
  wineserver -w
}
