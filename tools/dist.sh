#!/usr/bin/env bash
# Packs the built exe, its checksums and the user guide into build/dist/CertSetup-<version>.zip,
# under the folder CertSetup-<version>/, signing the exe first when SIGN_PFX or SIGN_PKCS11_MODULE
# says where the code-signing key is; an unsigned package says so in its name,
# CertSetup-<version>-unsigned, and with REQUIRE_SIGNATURE (make release) none is packed. The guide
# gets the organisation's details from docs/deployment.txt and the publisher, or the passages for an
# unsigned exe. Nothing is left in place of the package when a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
: "${BUILD:=build}"
dist=${DIST:-$BUILD/dist}
exe=$BUILD/win32/CertSetup.exe
[ -f "$exe" ] || { echo "dist: $exe is missing; make dist builds it" >&2; exit 1; }

# The version block is the one source of the version: its four fields must agree.
versions=$(sed -n -e 's/^ *\(FILE\|PRODUCT\)VERSION \([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\) *$/\2.\3.\4.\5/p' \
  -e 's/^ *VALUE "\(File\|Product\)Version", "\([0-9.]*\)" *$/\2/p' res/CertSetup.rc | sort -u)
if [ "$(wc -l <<<"$versions")" -ne 1 ] || [ -z "$versions" ]; then
  echo "dist: the version block of res/CertSetup.rc gives no single version:" "${versions//$'\n'/ }" >&2
  exit 1
fi
version=$versions
package=CertSetup-$version
[ -n "${SIGN_PFX:-}${SIGN_PKCS11_MODULE:-}" ] || package=$package-unsigned
zip=$dist/$package.zip
mkdir -p "$dist"
# Also the other kind, so that an unsigned package is never left beside a signed one.
rm -f "$dist/CertSetup-$version".zip{,.sha256} "$dist/CertSetup-$version-unsigned".zip{,.sha256}
work=$(mktemp -d "$dist/.CertSetup-$version.XXXXXX")
trap 'rm -rf "$work"' EXIT

packed=$exe
publisher=()
if [ -n "${SIGN_PFX:-}${SIGN_PKCS11_MODULE:-}" ]; then
  packed=$work/CertSetup.exe
  tools/sign-exe.sh "$exe" "$packed" "$work/publisher"
  publisher=("$(<"$work/publisher")")
else
  # Any other signing setting means a signed package was wanted and SIGN_PFX or SIGN_PKCS11_MODULE
  # was left out or misspelt; packing unsigned then would ship what nobody asked for.
  given=()
  for setting in SIGN_PASSWORD_FILE SIGN_KEY SIGN_CERTS SIGN_PIN_FILE SIGN_PKCS11_ENGINE SIGN_TIMESTAMP_URL; do
    if [ -n "${!setting:-}" ]; then given+=("$setting"); fi
  done
  if [ ${#given[@]} -gt 0 ]; then
    echo "dist: signing failed: ${given[*]} given, but neither SIGN_PFX (a key in a file) nor" \
      "SIGN_PKCS11_MODULE (a key on a token); no package written" >&2
    exit 1
  fi
  if [ -n "${REQUIRE_SIGNATURE:-}" ]; then
    echo "dist: make release signs the exe, but neither SIGN_PFX (a key in a file) nor SIGN_PKCS11_MODULE" \
      "(a key on a token) is given; no package written" >&2
    exit 1
  fi
  echo "dist: neither SIGN_PFX nor SIGN_PKCS11_MODULE given, so CertSetup.exe goes into the package unsigned"
fi
# The licence notices of the toolchain's parts that the link put into the exe.
python3 tools/notices.py "$BUILD/win32/CertSetup.map" "$work/NOTICES.txt"
# The guide beside a copy of what it shows, so that its pictures are found as in docs/.
cp -R docs "$work/guide"
python3 tools/packaged_guide.py docs/manual.html docs/deployment.txt "$package" "$work/guide/manual.html" \
  "${publisher[@]}"
python3 tools/pack_dist.py "$package" "$packed" "$work/guide/manual.html" "$work/NOTICES.txt" "$work/package.zip"
# CRLF, so that Notepad before Windows 10 shows the line as a line; sha256sum -c reads it all the same.
(cd "$work" && sha256sum package.zip | sed "s/ package\.zip\$/ ${zip##*/}\r/" >package.zip.sha256)
mv "$work/package.zip.sha256" "$zip.sha256"
mv "$work/package.zip" "$zip"
echo "dist: ${zip#"$PWD"/}"
