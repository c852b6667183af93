#!/usr/bin/env bash
# The executable is a 32-bit Windows GUI program that imports only system DLLs and msvcrt, and
# building it again from the same sources gives the same bytes. $1: the exe, $2: the source tree.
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

again=$(mktemp -d)
trap 'rm -rf "$again"' EXIT
cmake -S "$src" -B "$again" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/i686-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$again" --target CertSetup -j "$(nproc)" >/dev/null
check "a second build in another folder gives the same bytes" 'cmp "$exe" "$again/CertSetup.exe"'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
