#!/usr/bin/env bash
# Packs the built exe, its checksums and the user guide into build/dist/CertSetup-<version>.zip,
# under the folder CertSetup-<version>/, signing the exe first when SIGN_PFX or SIGN_PKCS11_MODULE
# says where the code-signing key is; with REQUIRE_SIGNATURE (make release), it packs only a signed exe.
# Nothing is left in place of the package when a step fails.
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
  echo "dist: the version block of res/CertSetup.rc gives no single version:" $versions >&2
  exit 1
fi
version=$versions
zip=$dist/CertSetup-$version.zip
mkdir -p "$dist"
rm -f "$zip" "$zip.sha256"
work=$(mktemp -d "$dist/.CertSetup-$version.XXXXXX")
trap 'rm -rf "$work"' EXIT

packed=$exe
if [ -n "${SIGN_PFX:-}${SIGN_PKCS11_MODULE:-}" ]; then
  packed=$work/CertSetup.exe
  tools/sign-exe.sh "$exe" "$packed"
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
python3 tools/pack_dist.py "CertSetup-$version" "$packed" docs/manual.html "$work/package.zip"
(cd "$work" && sha256sum package.zip | sed "s/ package\.zip\$/ ${zip##*/}/" >package.zip.sha256)
mv "$work/package.zip.sha256" "$zip.sha256"
mv "$work/package.zip" "$zip"
echo "dist: ${zip#"$PWD"/}"
