#!/usr/bin/env bash
# The executable is a 32-bit Windows GUI program that imports only system DLLs and msvcrt and none
# of their calls that Windows XP SP3 lacks, carries its manifest, and building it again from the
# same sources gives the same bytes. $1: the exe, $2: the source tree.
set -euo pipefail
# The checks read the tools' English output.
export LC_ALL=C
exe=$1
src=$2
objdump=i686-w64-mingw32-objdump
passed=0
failed=0
check() {
  if eval "$2"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $1"; fi
}

headers=$($objdump -p "$exe")
format=$($objdump -f "$exe")
check "PE32 for i386" 'grep -q "file format pei-i386" <<<"$format"'
check "Windows GUI subsystem" 'grep -q "Subsystem.*(Windows GUI)" <<<"$headers"'
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'a-z' 'A-Z' | sort)
echo "imports: $(tr '\n' ' ' <<<"$imports")"
check "imports only system DLLs and msvcrt" \
  '! grep -qvxE "KERNEL32.DLL|USER32.DLL|GDI32.DLL|COMCTL32.DLL|COMDLG32.DLL|MSVCRT.DLL" <<<"$imports"'

# Every imported call as "DLL call", to hold against the calls that Windows XP SP3 lacks.
calls=$(awk '/^\tDLL Name: / { dll = toupper($3); next } /^$/ { dll = "" } dll && /^\t[0-9a-f]+\t/ { print dll, $NF }' \
  <<<"$headers" | sort -u)
too_new=$(grep -v '^#' "$src/tests/calls-missing-on-xp.txt" | sort -u | comm -12 - <(echo "$calls"))
[ -z "$too_new" ] || echo "calls that Windows XP SP3 lacks: $(tr '\n' ' ' <<<"$too_new")"
check "the import table reads as calls" '[ -n "$calls" ]'
check "imports no call that Windows XP SP3 lacks" '[ -z "$too_new" ]'

# The manifest, as the loader reads it: run as the user who started it, in code page 932, and
# nothing that would change the templates' look (visual styles, DPI awareness).
manifest=$(python3 "$src/tests/manifest-summary.py" "$exe")
echo "${manifest:-no manifest}" | sed "s/^/  /"
check "one manifest, RT_MANIFEST 1 in Japanese" '[ "$(grep -c "^manifest: " <<<"$manifest")" = 1 ] &&
  grep -qx "manifest: RT_MANIFEST 1, language 0x0411" <<<"$manifest"'
check "the manifest is well-formed XML, an assembly" \
  'grep -qx "xml: well-formed, root {urn:schemas-microsoft-com:asm.v1}assembly" <<<"$manifest"'
check "the manifest asks for asInvoker, without uiAccess" \
  '[ "$(grep "^execution level: " <<<"$manifest")" = "execution level: asInvoker, uiAccess false" ]'
check "the manifest sets the ja-JP code page and no other setting (no DPI awareness)" \
  '[ "$(grep "^windows setting: " <<<"$manifest")" = "windows setting: {http://schemas.microsoft.com/SMI/2019/WindowsSettings}activeCodePage ja-JP" ]'
check "the manifest names no dependency (no Common Controls 6)" '! grep -q "^dependency: " <<<"$manifest"'

again=$(mktemp -d)
trap 'rm -rf "$again"' EXIT
cmake -S "$src" -B "$again" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/i686-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$again" --target CertSetup -j "$(nproc)" >/dev/null
check "a second build of the shipped program in another folder gives the same bytes" 'cmp "$exe" "$again/CertSetup.exe"'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
