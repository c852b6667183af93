#!/usr/bin/env bash
# Starts CertSetup under Wine with a simulated SD card and a sample certificate. Without a display
# (or with --screenshots DIR) it walks through both commands in a virtual display and saves
# screenshots instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine-env.sh

shots=
if [ "${1:-}" = --screenshots ]; then
  shots=$repo_root/${2:?usage: $0 [--screenshots DIR]}
elif [ -z "${DISPLAY:-}" ]; then
  shots=$build_dir/screenshots
fi
# A fresh prefix of its own for every run, with a display or without: a prefix keeps what ran in it
# before, such as the folder that the file dialog last opened for CertSetup.exe, and that must not show.
export WINEPREFIX=$build_dir/walk-wineprefix
wine_stop
rm -rf "$WINEPREFIX"
wine_prefix_ready

exe=$build_dir/win32/CertSetup.exe
demo=$build_dir/demo
rm -rf "$demo"
mkdir -p "$demo/sdcard/SETUP"
# The placeholder that the product writes onto the card.
printf 'placeholder written by the product\n' >"$demo/sdcard/SETUP/CERTKEY.PFX"
# A real PKCS #12 file with a throwaway self-signed key, the same in every run, so that the Base64
# picture is too.
cp tools/sample.pfx "$demo/sample.pfx"
# Wine's floppy type makes the card's drive removable.
wine_map_drives e "$demo/sdcard" floppy
# The user's Desktop, where the guide has the certificate put: a folder of the prefix's own, not
# Wine's link to the Unix home, and holding only the certificate, so that the picker shows what a
# user would see there.
user=$(id -un)
desktop=$WINEPREFIX/drive_c/users/$user/Desktop
rm -rf "$desktop"
mkdir -p "$desktop"
cp tools/sample.pfx "$desktop/client.pfx"

if [ -z "$shots" ]; then
  echo "CertSetup: the SD card is drive E: ($demo/sdcard); pick $demo/sample.pfx"
  cd "$demo"
  wine "$exe"
  exit 0
fi

# The pictures are made apart and replace the old ones only when every one came out, so that a
# failed run leaves the guide's pictures as they were.
final=$shots
shots=$build_dir/screenshots-in-progress
rm -rf "$shots"
mkdir -p "$shots" "$final"
cd "$demo"
# Runs one walk-through test of the driver under the given locale.
walk() {
  LANG=$1 LC_ALL=$1 CERTSETUP_SCREENSHOTS=$shots CERTSETUP_EXE=$exe \
    CERTSETUP_SAMPLE_CERT="C:\\users\\$user\\Desktop\\client.pfx" \
    "$repo_root/tools/with-display.sh" wine "$build_dir/win32-tests/tests/CertSetupDriver.exe" \
    --gtest_filter="WalkThrough.$2" --gtest_brief=1
}
# The pictures are named by the numbering rule that tests/release/guide_test.py holds them to.
walk "$LANG" BothCommandsWithScreenshots
# As on a Windows of another language: Wine's code page under C.UTF-8 is 1252. Windows 11 honours
# the manifest's code page there; older ones ignore it, as the copy without it shows.
garbled=$build_dir/walk-variant/CertSetup.exe
mkdir -p "${garbled%/*}"
python3 "$repo_root/tools/without-code-page.py" "$exe" "$garbled"
CERTSETUP_EXE_WITHOUT_CODE_PAGE=$garbled walk C.UTF-8 'MainDialogUnderANonJapaneseLocale:WalkThrough.MainDialogWithoutTheCodePageSetting'
for bmp in "$shots"/*.bmp; do
  # Without the date and time chunks, so that the same picture gives the same file.
  convert "$bmp" -define png:exclude-chunks=date,time "${bmp%.bmp}.png"
  rm "$bmp"
done
wine_stop
rm -f "$final"/*.png
mv "$shots"/*.png "$final"/
rmdir "$shots"
echo "CertSetup: screenshots of the walk-through are in ${final#"$repo_root"/}"
