#!/usr/bin/env bash
# Packs the exe, its checksums and the user guide into build/dist/CertSetup-<version>.zip, under the
# folder CertSetup-<version>/, signing the exe first when SIGN_PFX or SIGN_PKCS11_MODULE says where
# the code-signing key is; an unsigned package says so in its name, CertSetup-<version>-unsigned.
# The exe is built afresh from this tree into a folder of this run's own, so that what is packed and
# signed is what the sources give, never what a build folder happens to hold. The guide gets the
# organisation's details from docs/deployment.txt (or the file DEPLOYMENT names) and what the IT desk
# checks of the signer, as verified in the signed exe, or the passages for an unsigned exe. The zip
# records the commit it was made from. With --release (make release) the package is one to hand out
# as it is, or none: from a tree as committed, with no sample value in the guide, the exe signed twice
# and timestamped. Every setting comes in the environment, as a value. A refusal at any point leaves
# no package of this version; --clear only removes them.
set -euo pipefail
cd "$(dirname "$0")/.."
: "${BUILD:=build}"
release=
goal=dist
if [ "${1:-}" = --release ]; then release=yes goal=release; fi
dist=${DIST:-$BUILD/dist}
details=${DEPLOYMENT:-docs/deployment.txt}

# The version block is the one source of the version; the script stops when its fields disagree.
version=$(python3 tools/program_version.py)
# Before any refusal, so that none leaves a package of this version of either kind: an unsigned one
# never lies beside a signed one, and an old one never passes for what this run refused.
mkdir -p "$dist"
rm -f "$dist/CertSetup-$version".zip{,.sha256} "$dist/CertSetup-$version-unsigned".zip{,.sha256}
if [ "${1:-}" = --clear ]; then exit 0; fi
refuse() { echo "dist: $*; no package written" >&2; exit 1; }
package=CertSetup-$version
signing=${SIGN_PFX:-}${SIGN_PKCS11_MODULE:-}
[ -n "$signing" ] || package=$package-unsigned
zip=$dist/$package.zip
work=$(mktemp -d "$dist/.$package.XXXXXX")
# The build folder is outside DIST and BUILD, whose names CMake's makefiles would take as commands.
build=$(mktemp -d)
trap 'rm -rf "$work" "$build"' EXIT

if [ -z "$signing" ]; then
  # Any other signing setting means a signed package was wanted and SIGN_PFX or SIGN_PKCS11_MODULE
  # was left out or misspelt; packing unsigned then would ship what nobody asked for.
  given=()
  for setting in SIGN_PASSWORD_FILE SIGN_KEY SIGN_CERTS SIGN_PIN_FILE SIGN_PKCS11_ENGINE SIGN_TIMESTAMP_URL \
    SIGN_ROOTS SIGN_TIMESTAMP_ROOTS; do
    if [ -n "${!setting:-}" ]; then given+=("$setting"); fi
  done
  [ ${#given[@]} -eq 0 ] || refuse "signing failed: ${given[*]} given, but neither SIGN_PFX (a key in a file) nor" \
    "SIGN_PKCS11_MODULE (a key on a token)"
  [ -z "$release" ] || refuse "make release signs the exe, but neither SIGN_PFX (a key in a file) nor" \
    "SIGN_PKCS11_MODULE (a key on a token) is given"
elif [ -z "${SIGN_TIMESTAMP_URL:-}" ]; then
  # Without a timestamp a signature stops being valid when the certificate expires, and the guide
  # would then have the IT desk throw a good package away; no package of that kind is made.
  refuse "make $goal timestamps the signatures, but SIGN_TIMESTAMP_URL names no timestamp server"
fi

# The commit that the package is made from. A release comes only from a tree whose tracked files are
# as committed, the deployment details aside, which the IT desk fills in.
commit=$(git rev-parse --verify --quiet HEAD) ||
  refuse "$PWD is no git checkout with a commit, so the package could not record what it is made from"
mapfile -t changed < <(git diff --no-renames --name-only HEAD -- | grep -vxF -e docs/deployment.txt -e "$details")
made_from="$package, made from commit $commit"
if [ ${#changed[@]} -gt 0 ]; then
  [ -z "$release" ] || refuse "make release packs only what is committed, but tracked files differ from commit" \
    "${commit:0:12}: ${changed[*]:0:3}${changed[3]:+ and more}"
  made_from+=" with uncommitted changes"
fi
if [ -n "$release" ]; then
  # Before the key is used or the timestamp server asked: the guide's details, which the fill below
  # checks again.
  python3 tools/packaged_guide.py --release docs/manual.html "$details" "$package" "$work/manual.html"
fi

# Built as the tree's own build does it; the same sources give the same bytes.
if ! { cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/i686-mingw32.cmake -DCMAKE_BUILD_TYPE=Release \
  -DCERTSETUP_TESTS=OFF && cmake --build "$build" --target CertSetup -j "${JOBS:-$(nproc)}"; } >"$work/build.log" 2>&1; then
  tail -n 20 "$work/build.log" >&2
  refuse "CertSetup.exe did not build"
fi
packed=$build/CertSetup.exe
signer=()
if [ -n "$signing" ]; then
  packed=$work/CertSetup.exe
  tools/sign-exe.sh "$build/CertSetup.exe" "$packed" "$work/signer.pem"
  # Read back from the exe's certificate table, and verified: a signing tool that only copies its
  # input, drops a signature or a timestamp, or grafts one, must not give a package called signed.
  # The guide's details of the signer come from the certificate whose signatures verified.
  tools/check_signatures.py ${SIGN_ROOTS:+--roots "$SIGN_ROOTS"} \
    ${SIGN_TIMESTAMP_ROOTS:+--timestamp-roots "$SIGN_TIMESTAMP_ROOTS"} "$packed" "$work/signer.pem" "$work/signer.txt"
  signer=("$work/signer.txt")
else
  echo "dist: neither SIGN_PFX nor SIGN_PKCS11_MODULE given, so CertSetup.exe goes into the package unsigned"
fi
# The licence notices of the toolchain's parts that the link put into the exe.
python3 tools/notices.py "$build/CertSetup.map" "$work/NOTICES.txt"
# The guide beside a copy of what it shows, so that its pictures are found as in docs/.
cp -R docs "$work/guide"
python3 tools/packaged_guide.py ${release:+--release} docs/manual.html "$details" "$package" \
  "$work/guide/manual.html" "${signer[@]}"
python3 tools/pack_dist.py "$package" "$packed" "$work/guide/manual.html" "$work/NOTICES.txt" "$work/package.zip" \
  "$made_from"
# CRLF, so that Notepad before Windows 10 shows the line as a line; sha256sum -c reads it all the same.
(cd "$work" && sha256sum package.zip | sed "s/ package\.zip\$/ ${zip##*/}\r/" >package.zip.sha256)
mv "$work/package.zip.sha256" "$zip.sha256"
mv "$work/package.zip" "$zip"
echo "dist: ${zip#"$PWD"/}, made from commit $commit"
