#!/usr/bin/env bash
# Signs $1 into $2 with Authenticode twice: SHA-1 first, the only digest that XP, Vista and 7
# without its SHA-2 update can verify, then a nested SHA-256 signature for the Windows after them.
# The key is either in a .pfx (SIGN_PFX, its password in SIGN_PASSWORD_FILE) or on a PKCS#11 token
# (SIGN_PKCS11_MODULE, SIGN_KEY: the key's PKCS#11 URI, SIGN_CERTS: a PEM file with the signer
# certificate first and its chain after it, SIGN_PIN_FILE; SIGN_PKCS11_ENGINE overrides where
# OpenSSL's pkcs11 engine is). The password or PIN is the first line of its file, read once here and
# handed to each tool through a pipe, so it appears on no command line, in no environment and in no
# other file. SIGN_TIMESTAMP_URL names the timestamp server: an Authenticode timestamp for the SHA-1
# signature, which is what the older Windows read, and an RFC 3161 one for the SHA-256 signature. $3
# gets the signer's certificate, which the check of the signatures (tools/check_signatures.py) wants
# them made by.
# The caller's shell settings must not reach the secret: BASH_ENV (a file with set -x in it puts the
# secret in the log), SHELLOPTS (allexport puts it in every tool's environment), BASHOPTS and exported
# functions. In privileged mode bash takes none of them, so the script starts again in it, before it
# reads anything, and without them in the environment, so that no tool that is a bash script gets
# them either. Options given on the command line, as with bash -x, are dropped too.
[[ $- == *p* ]] || exec env -u BASH_ENV -u SHELLOPTS -u BASHOPTS bash -p "$0" "$@"
set -euo pipefail +o allexport +o xtrace
in=$1
out=$2
signer_file=$3
: "${SIGN_TIMESTAMP_URL:?names the timestamp server}"
fail() {
  echo "dist: signing failed: $*; no package written" >&2
  exit 1
}
readable() {
  local file
  for file; do [ -r "$file" ] || fail "cannot read $file"; done
}
# Sets secret to the first line of $1 without its line end, LF or CRLF, and without a UTF-8
# byte-order mark, so that a file saved by Notepad works; openssl and osslsigncode would each read
# the file their own way.
read_secret() {  # $1: the file, $2: what its first line holds
  unset secret # no export of that name from the caller's environment may carry it to the tools
  IFS= read -r secret <"$1" || true
  secret=${secret%$'\r'}
  secret=${secret#$'\xef\xbb\xbf'}
  [ -n "$secret" ] || fail "the first line of $1 is empty, but must hold the $2"
}
# Keeps a tool's complaint, less any line that holds the secret.
redact() { grep -vF -f <(printf '%s\n' "$secret") || true; }

if [ -n "${SIGN_PFX:-}" ] && [ -n "${SIGN_PKCS11_MODULE:-}" ]; then
  fail "SIGN_PFX and SIGN_PKCS11_MODULE both given; sign either with a file or with a token"
elif [ -n "${SIGN_PFX:-}" ]; then
  secret_file=${SIGN_PASSWORD_FILE:-}
  [ -n "$secret_file" ] || fail "SIGN_PFX needs SIGN_PASSWORD_FILE, the file holding its password"
  readable "$SIGN_PFX" "$secret_file"
  read_secret "$secret_file" password
  read_pfx() { openssl pkcs12 -legacy -in "$SIGN_PFX" -passin file:<(printf '%s\n' "$secret") -nokeys "$@"; }
  if ! cert=$(read_pfx -clcerts 2>/dev/null | openssl x509 2>/dev/null); then
    complaint=$(read_pfx -noout 2>&1 | redact | head -n 1) || true
    grep -q 'invalid password' <<<"$complaint" && fail "the password in $secret_file does not open $SIGN_PFX"
    fail "$SIGN_PFX: $complaint"
  fi
  key=(-pkcs12 "$SIGN_PFX")
else
  if [ -z "${SIGN_KEY:-}" ] || [ -z "${SIGN_CERTS:-}" ] || [ -z "${SIGN_PIN_FILE:-}" ]; then
    fail "SIGN_PKCS11_MODULE needs SIGN_KEY (the key's PKCS#11 URI)," \
      "SIGN_CERTS (the signer certificate and its chain) and SIGN_PIN_FILE (the file holding the PIN)"
  fi
  # A PIN inside the URI would be on osslsigncode's command line and in its error messages.
  case $SIGN_KEY in *pin-value=*) fail "SIGN_KEY holds the PIN; leave it out and give SIGN_PIN_FILE" ;; esac
  secret_file=$SIGN_PIN_FILE
  engine=${SIGN_PKCS11_ENGINE:-$(openssl version -e | sed -n 's/^ENGINESDIR: "\(.*\)"$/\1/p')/pkcs11.so}
  [ -r "$engine" ] ||
    fail "no pkcs11 engine at $engine (Debian's libengine-pkcs11-openssl; SIGN_PKCS11_ENGINE names another)"
  readable "$SIGN_PKCS11_MODULE" "$SIGN_CERTS" "$secret_file"
  read_secret "$secret_file" PIN
  cert=$(openssl x509 -in "$SIGN_CERTS" 2>/dev/null) || fail "$SIGN_CERTS holds no PEM certificate"
  key=(-pkcs11module "$SIGN_PKCS11_MODULE" -certs "$SIGN_CERTS" -key "$SIGN_KEY")
  # osslsigncode finds OpenSSL's own pkcs11 engine by its name. Debian 12's osslsigncode 2.5 takes a
  # path given with -pkcs11engine for the engine's name, which the engine refuses, so only another
  # engine is given by its path.
  if [ -n "${SIGN_PKCS11_ENGINE:-}" ]; then key=(-pkcs11engine "$engine" "${key[@]}"); fi
fi

# osslsigncode signs with any certificate; Windows trusts only a current one meant for code signing.
signer=$(openssl x509 -noout -subject -nameopt oneline,utf8,-esc_msb <<<"$cert" | sed "s/^subject= *//")
not_before=$(openssl x509 -noout -startdate <<<"$cert" | sed 's/^notBefore=//')
[ "$(date -u -d "$not_before" +%s)" -le "$(date -u +%s)" ] ||
  fail "the certificate of $signer is not valid before $not_before"
openssl x509 -noout -checkend 0 <<<"$cert" >/dev/null ||
  fail "the certificate of $signer expired on $(openssl x509 -noout -enddate <<<"$cert" | sed 's/^notAfter=//')"
openssl x509 -noout -ext extendedKeyUsage <<<"$cert" 2>/dev/null | grep -q 'Code Signing' ||
  fail "the certificate of $signer is not for code signing"
# A subject that Windows would not show as the guide could stops here, before the key is used.
"$(dirname "$0")/signer_certificate.py" <<<"$cert" >/dev/null
printf '%s\n' "$cert" >"$signer_file"

trap 'rm -f "$out.sha1"' EXIT
sign() {  # $1: the file to sign, $2: the signed file, then the digest and timestamp options
  local log
  log=$(osslsigncode sign "${key[@]}" -readpass <(printf '%s' "$secret") -n CertSetup "${@:3}" \
    -in "$1" -out "$2" 2>&1) && return
  if grep -q 'PIN incorrect' <<<"$log"; then
    fail "the token refused the PIN in $secret_file"
  elif grep -q 'PIN locked' <<<"$log"; then
    fail "the token's PIN is locked; unlock it with the token's own tool"
  fi
  fail "osslsigncode: $(grep -vx -e Failed -e 'Engine "pkcs11" set.' -e '' <<<"$log" | redact | head -n 3)"
}
sign "$in" "$out.sha1" -h sha1 -t "$SIGN_TIMESTAMP_URL"
sign "$out.sha1" "$out" -nest -h sha256 -ts "$SIGN_TIMESTAMP_URL"
echo "dist: CertSetup.exe signed with SHA-1 and SHA-256 by $signer"
