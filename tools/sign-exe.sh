#!/usr/bin/env bash
# Signs $1 into $2 with Authenticode (SHA-256) using the code-signing certificate in SIGN_PFX.
# The password stays in SIGN_PASSWORD_FILE: both tools read it from there, so it appears on no
# command line. SIGN_TIMESTAMP_URL, when set, names an RFC 3161 timestamp server.
set -euo pipefail
in=$1
out=$2
pfx=${SIGN_PFX:?}
password_file=${SIGN_PASSWORD_FILE:?dist: SIGN_PFX needs SIGN_PASSWORD_FILE, the file holding its password}
fail() {
  echo "dist: signing failed: $*; no package written" >&2
  exit 1
}
[ -r "$pfx" ] || fail "cannot read $pfx"
[ -r "$password_file" ] || fail "cannot read $password_file"

# osslsigncode signs with any certificate; Windows trusts only a current one meant for code signing.
read_pfx() { openssl pkcs12 -legacy -in "$pfx" -passin "file:$password_file" -nokeys "$@"; }
cert=$(read_pfx -clcerts 2>/dev/null | openssl x509 2>/dev/null) || fail "$(read_pfx -noout 2>&1 | head -n 1)"
openssl x509 -noout -checkend 0 <<<"$cert" >/dev/null ||
  fail "the certificate has expired ($(openssl x509 -noout -enddate <<<"$cert"))"
openssl x509 -noout -ext extendedKeyUsage <<<"$cert" 2>/dev/null | grep -q 'Code Signing' ||
  fail "the certificate is not for code signing ($(openssl x509 -noout -subject <<<"$cert"))"

timestamp=()
[ -z "${SIGN_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$SIGN_TIMESTAMP_URL")
log=$(osslsigncode sign -pkcs12 "$pfx" -readpass "$password_file" -h sha256 -n CertSetup \
  "${timestamp[@]}" -in "$in" -out "$out" 2>&1) || fail "osslsigncode: $(grep -v '^Failed$' <<<"$log" | head -n 3)"
echo "dist: CertSetup.exe signed by $(openssl x509 -noout -subject <<<"$cert" | sed 's/^subject=//')"
