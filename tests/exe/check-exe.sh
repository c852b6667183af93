#!/usr/bin/env bash
# shellcheck disable=SC2317 # the conditions of the checks are functions that check calls by name
# The executable is a 32-bit Windows GUI program that Windows XP SP3 loads: it imports only DLLs
# that Windows always takes from the system directory, and of them only calls documented on XP SP3;
# it has the loader's defences; it carries its manifest in a form that XP's parser reads; and
# building it again from the same sources gives the same bytes. $1: the exe, $2: the source tree,
# $3: the unit tests' exe.
set -euo pipefail
# The checks read the tools' English output.
export LC_ALL=C
exe=$1
src=$2
unit_tests=$3
objdump=i686-w64-mingw32-objdump
source "$src/tests/common/tally.sh"

headers=$($objdump -p "$exe")
format=$($objdump -f "$exe")
check "PE32 for i386" -- grep -q "file format pei-i386" <<<"$format"
check "Windows GUI subsystem" -- grep -q "Subsystem.*(Windows GUI)" <<<"$headers"

# KnownDLLs on Windows XP and on 10 and 11: the loader takes them from the system directory
# whatever lies beside the exe. Any other DLL the program loads itself, by full path.
dll_names() { sed -n 's/^\s*DLL Name: //p' | tr '[:lower:]' '[:upper:]' | sort; }  # of objdump -p's text
only_known_dlls() { not grep -qvxE "(KERNEL32|USER32|GDI32|COMDLG32|ADVAPI32|SHELL32|OLE32|OLEAUT32|MSVCRT)\.DLL"; }
imports=$(dll_names <<<"$headers")
echo "imports: $(tr '\n' ' ' <<<"$imports")"
check "imports only KnownDLLs" -- only_known_dlls <<<"$imports"
# The unit tests link the program's core, and what they link besides reads as the way for the core
# to reach a DLL: one that is no KnownDLL the core loads (framework/SystemDlls.h), never links.
test_imports=$($objdump -p "$unit_tests" | dll_names)
echo "unit tests' imports: $(tr '\n' ' ' <<<"$test_imports")"
check "the unit tests import only KnownDLLs too" -- only_known_dlls <<<"$test_imports"

# Every imported call as "DLL call", each of which needs its line, with its evidence, in the list.
calls=$(awk '/^\tDLL Name: / { dll = toupper($3); next } /^$/ { dll = "" } dll && /^\t[0-9a-f]+\t/ { print dll, $NF }' \
  <<<"$headers" | sort -u)
documented=$(sed -n 's/^\([A-Z0-9]*\.DLL [^ ]*\)  [^ ].*/\1/p' "$src/tests/exe/imports-on-xp.txt" | sort -u)
undocumented=$(comm -23 <(echo "$calls") <(echo "$documented"))
[ -z "$undocumented" ] || echo "imported calls without evidence in tests/exe/imports-on-xp.txt: $(tr '\n' ' ' <<<"$undocumented")"
# A line for a call no longer imported would vouch for whatever is imported under that name later.
unused=$(comm -13 <(echo "$calls") <(echo "$documented"))
[ -z "$unused" ] || echo "lines in tests/exe/imports-on-xp.txt for calls not imported: $(tr '\n' ' ' <<<"$unused")"
check "the import table reads as calls" -- [ -n "$calls" ]
check "imports only calls documented on Windows XP SP3 (tests/exe/imports-on-xp.txt)" -- [ -z "$undocumented" ]
check "tests/exe/imports-on-xp.txt lists only calls that are imported" -- [ -z "$unused" ]

# The loader's defences: a random base, which needs the relocations; no execution of data; no
# Terminal Services compatibility shims; no SEH handler in the image.
relocatable() {
  grep -qx "\s*DYNAMIC_BASE" <<<"$headers" && not grep -q "relocations stripped" <<<"$headers" &&
    grep -qE "^Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation Directory" <<<"$headers"
}
check "DYNAMIC_BASE, with its relocations" -- relocatable
check "NX_COMPAT" -- grep -qx "\s*NX_COMPAT" <<<"$headers"
check "TERMINAL_SERVICE_AWARE" -- grep -qx "\s*TERMINAL_SERVICE_AWARE" <<<"$headers"
# NO_SEH tells the loader that no handler in the image is valid, which holds only while no code in
# it puts an SEH frame on the chain, whose head is at %fs:0. C++ exceptions here unwind by DWARF.
seh_frames=$($objdump -d "$exe" | grep -cE ",%fs:(0x0)?$" || true)
without_seh() { grep -qx "\s*NO_SEH" <<<"$headers" && [ "$seh_frames" -eq 0 ]; }
check "NO_SEH, and no instruction writes the SEH chain's head at %fs:0 ($seh_frames do)" -- without_seh
# The stack protector: a protected function reads the guard on entry and compares it on return. The
# guard lies in .data with the value it is built with (framework/StackGuard.h); without protected
# code nothing refers to it, and it is not linked at all. A line of another shape stops the checks.
guard_value=$(sed -n 's/^constexpr std::uintptr_t kBuiltInStackGuard = 0x\([0-9A-Fa-f]\{8\}\)u;$/\1/p' \
  "$src/framework/StackGuard.h" | tr 'A-F' 'a-f')
if [ "$(wc -w <<<"$guard_value")" -ne 1 ]; then
  echo "check-exe: framework/StackGuard.h has no single line 'constexpr std::uintptr_t kBuiltInStackGuard = 0x<8 hex digits>u;'" >&2
  exit 1
fi
# As the little-endian word shows in the dump.
guard_bytes=${guard_value:6:2}${guard_value:4:2}${guard_value:2:2}${guard_value:0:2}
guard_address=
while read -r row words; do
  column=0
  for word in $words; do
    [ "$word" = "$guard_bytes" ] && guard_address=$(printf '0x%x' $((0x$row + 4 * column)))
    column=$((column + 1))
  done
done < <($objdump -s -j .data "$exe" | sed -n 's/^ \([0-9a-f]\{6,\}\) \(\([0-9a-f]\{1,8\} \)\{1,4\}\).*/\1 \2/p')
guard_uses=0
[ -z "$guard_address" ] || guard_uses=$($objdump -d "$exe" | grep -cE "$guard_address([^0-9a-f]|$)" || true)
check "the stack protector guards the code ($guard_uses instructions use the guard)" -- [ "$guard_uses" -ge 2 ]
# Windows XP is 5.1, and refuses an exe that asks for more. $1: major.minor
at_most_xp() { [ "${1%.*}" -lt 5 ] || { [ "${1%.*}" -eq 5 ] && [ "${1#*.}" -le 1 ]; }; }
for field in OSystem Subsystem; do
  version=$(awk -v f="$field" '$1 == "Major" f "Version" { major = $2 } $1 == "Minor" f "Version" { minor = $2 }
    END { print major "." minor }' <<<"$headers")
  check "the $field version, $version, is at most 5.1" -- at_most_xp "$version"
done

# The manifest, as the loader reads it: run as the user who started it, in code page 932, and
# nothing that would change the templates' look (visual styles, DPI awareness); and in a form that
# Windows XP's parser takes, which refuses the whole exe otherwise.
manifest=$(python3 "$src/tests/exe/manifest-summary.py" "$exe")
indent <<<"${manifest:-no manifest}"
one_japanese_manifest() {
  [ "$(grep -c "^manifest: " <<<"$manifest")" = 1 ] &&
    grep -qx "manifest: RT_MANIFEST 1, language 0x0411" <<<"$manifest"
}
check "one manifest, RT_MANIFEST 1 in Japanese" -- one_japanese_manifest
check "the manifest is well-formed XML, an assembly" -- \
  grep -qx "xml: well-formed, root {urn:schemas-microsoft-com:asm.v1}assembly" <<<"$manifest"
check "the manifest asks for asInvoker, without uiAccess" -- \
  [ "$(grep "^execution level: " <<<"$manifest")" = "execution level: asInvoker, uiAccess false" ]
check "the manifest sets the ja-JP code page and no other setting (no DPI awareness)" -- \
  [ "$(grep "^windows setting: " <<<"$manifest")" = "windows setting: {http://schemas.microsoft.com/SMI/2019/WindowsSettings}activeCodePage ja-JP" ]
check "the manifest names no dependency (no Common Controls 6)" -- not grep -q "^dependency: " <<<"$manifest"
# XP knows these kinds in asm.v1 and fails on any other; elements of later namespaces it skips.
check "the assembly's children in asm.v1 are only of the kinds Windows XP knows" -- \
  not grep -qP "^assembly child: \{urn:schemas-microsoft-com:asm\.v1\}(?!(assemblyIdentity|comInterfaceExternalProxyStub|dependency|description|file|noInherit|noInheritable)$)" <<<"$manifest"
check "no element of the manifest declares more than one namespace" -- \
  grep -qx "namespace declarations on one element, at most: [01]" <<<"$manifest"

again=$(mktemp -d)
trap 'rm -rf "$again"' EXIT
cmake -S "$src" -B "$again" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/i686-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$again" --target CertSetup -j "$(nproc)" >/dev/null
check "a second build of the shipped program in another folder gives the same bytes" -- cmp "$exe" "$again/CertSetup.exe"

tally_exit
