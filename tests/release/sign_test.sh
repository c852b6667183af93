#!/usr/bin/env bash
# shellcheck disable=SC2317 # the conditions of the checks are functions that check calls by name
# make dist with a throwaway CA, the key once in a .pfx and once on a SoftHSM2 token: each way, the
# packed exe carries a SHA-1 signature and a nested SHA-256 one that both verify against that CA,
# and it still starts. With a timestamp server (a local one that answers both kinds), the SHA-1
# signature gets an Authenticode timestamp and the SHA-256 one an RFC 3161 timestamp. The package's
# guide names the publisher as Windows shows it, the certificate's CN rather than its O. A wrong
# password or PIN, a certificate for another use, an expired one and one not valid yet each stop
# make dist with the reason and leave no package, either way. The password or PIN is the first line
# of its file, also when Windows saved it with CRLF or a byte-order mark; an empty first line stops
# make dist, and so do signing settings without SIGN_PFX or SIGN_PKCS11_MODULE. make release signs
# as make dist does, but without a key it fails and leaves no package. No password or PIN shows up in
# any output or in the environment of any tool, whatever shell settings the caller's environment holds,
# and not even when a tool echoes it.
source "$(dirname "$0")/checks.sh"

# The CA, the timestamp server's certificate, then one key certified four ways: for code signing,
# for client authentication only, and for code signing but expired or not valid yet.
pki=$tmp/pki
mkdir -p "$pki/issued"
for secret in password wrong-password pin wrong-pin so-pin; do
  printf 'throwaway-%s%s\n' $RANDOM $RANDOM >"$pki/$secret"
done
# The same secrets as Windows may save them, and a file whose first line is empty.
for secret in password pin; do
  printf '%s\r\n' "$(<"$pki/$secret")" >"$pki/$secret-crlf"
  printf '\r\n%s\n' "$(<"$pki/$secret")" >"$pki/$secret-empty"
done
printf '\xef\xbb\xbf%s\n' "$(<"$pki/password")" >"$pki/password-bom"
printf '%s\nthe password of the code-signing key\n' "$(<"$pki/password")" >"$pki/password-two-lines"
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=CertSetup test CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign \
  -keyout "$pki/ca.key" -out "$pki/ca.pem" 2>/dev/null
# The signer's CN is what Windows shows; its O is not, and its characters need escaping in HTML.
publisher="CertSetup テスト署名者 & <Co>"
for key in signer tsa; do
  subject="/CN=CertSetup test $key"
  [ "$key" = tsa ] || subject="/O=CertSetup Test Organisation/CN=$publisher"
  openssl req -utf8 -newkey rsa:2048 -nodes -subj "$subject" \
    -keyout "$pki/$key.key" -out "$pki/$key.csr" 2>/dev/null
done
# openssl ca, unlike openssl x509, sets a start date other than now.
cat >"$pki/ca.cnf" <<EOF
[ca]
default_ca = throwaway
[throwaway]
database = $pki/index
new_certs_dir = $pki/issued
serial = $pki/serial
default_md = sha256
policy = any
unique_subject = no
[any]
organizationName = optional
commonName = supplied
EOF
touch "$pki/index"
echo 01 >"$pki/serial"
certify() {  # $1: the name, $2: the key, $3: the extended key usage, $4 and $5: from when to when
  printf 'keyUsage=digitalSignature\nextendedKeyUsage=%s\n' "$3" >"$pki/$1.ext"
  openssl ca -batch -config "$pki/ca.cnf" -cert "$pki/ca.pem" -keyfile "$pki/ca.key" -notext \
    -in "$pki/$2.csr" -extfile "$pki/$1.ext" -out "$pki/$1.pem" \
    -startdate "$(date -u -d "$4" +%Y%m%d%H%M%SZ)" -enddate "$(date -u -d "$5" +%Y%m%d%H%M%SZ)" 2>/dev/null
  cat "$pki/$1.pem" "$pki/ca.pem" >"$pki/$1.chain.pem"
  openssl pkcs12 -export -inkey "$pki/$2.key" -in "$pki/$1.pem" -passout "file:$pki/password" \
    -out "$pki/$1.pfx"
}
certify tsa tsa critical,timeStamping "-1 hour" "+2 days"
certify signing signer codeSigning "-1 hour" "+2 days"
certify client signer clientAuth "-1 hour" "+2 days"
certify expired signer codeSigning "-3 days" "-1 day"
certify future signer codeSigning "+1 day" "+3 days"

tsa=$tmp/tsa
mkdir "$tsa"
timeout 900 python3 tests/release/timestamp_server.py "$pki/tsa.pem" "$pki/tsa.key" "$tsa" &
tsa_pid=$!
trap 'kill "$tsa_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -e "$tsa/port" ] && break; sleep 0.1; done
[ -e "$tsa/port" ] || { echo "FAILED: the timestamp server did not start"; exit 1; }
tsa_url=http://127.0.0.1:$(<"$tsa/port")/

# The same key on a SoftHSM2 token in a folder of its own.
export SOFTHSM2_CONF=$tmp/softhsm2.conf
mkdir "$tmp/tokens"
printf 'directories.tokendir = %s\nobjectstore.backend = file\n' "$tmp/tokens" >"$SOFTHSM2_CONF"
timeout 60 softhsm2-util --init-token --free --label certsetup-test --so-pin "$(<"$pki/so-pin")" \
  --pin "$(<"$pki/pin")" >/dev/null
timeout 60 softhsm2-util --import "$pki/signer.key" --token certsetup-test --label signer --id 01 \
  --pin "$(<"$pki/pin")" >/dev/null
module=$(dpkg-query -L libsofthsm2 | grep -m 1 '/libsofthsm2\.so$')

# Each tool that the signing script calls leaves its environment in $environments.
spies=$tmp/spies
environments=$tmp/environments
mkdir "$spies"
for tool in openssl osslsigncode grep sed head date; do
  printf '#!/bin/sh\nenv >>"%s"\nexec %s "$@"\n' "$environments" "$(command -v "$tool")" >"$spies/$tool"
  chmod +x "$spies/$tool"
done

settings() {  # $1: file, token or none, $2: the certificate, $3: the password or PIN file; sets sign
  sign=()
  case $1 in
    file) sign=(SIGN_PFX="$pki/$2.pfx" SIGN_PASSWORD_FILE="$pki/$3") ;;
    token) sign=(SIGN_PKCS11_MODULE="$module" SIGN_KEY="pkcs11:token=certsetup-test;object=signer;type=private"
      SIGN_CERTS="$pki/$2.chain.pem" SIGN_PIN_FILE="$pki/$3") ;;
  esac
}

dist() {  # $1-$3: as for settings, then more of make's arguments; the package goes in $out, make's
  # output in $out.log. $goal, when set, is made instead of dist.
  settings "$@"
  timeout 600 make "${goal:-dist}" BUILD="$BUILD" DIST="$out" "${sign[@]}" "${@:4}" >"$out.log" 2>&1 </dev/null
}
# $@: the command that runs make. make exits with 2 when a recipe fails; a time-out or a tool not
# found gives another status, which must not pass for the refusal that a check expects.
make_fails() {
  local status=0
  "$@" || status=$?
  [ "$status" -eq 2 ]
}

# $1: what osslsigncode verify must show of each signature, by $verified and $shown.
verified_as() {
  [ "$verified" -eq 0 ] && [ "$shown" = "$1 " ] && grep -qx "Number of verified signatures: 2" "$out.verify"
}
names_the_publisher() {
  [[ $(echo "$out"/CertSetup-*.zip) != *-unsigned.zip ]] &&
    grep -qF "発行元が「CertSetup テスト署名者 &amp; &lt;Co&gt;」" "$unpacked/manual.html" &&
    not grep -q "$unsigned_wording\|{{" "$unpacked/manual.html"
}
# From the file with timestamps, from the token without, then the same secrets with a line end of
# Windows, a byte-order mark or a second line; what osslsigncode verify must show of each
# signature, in index order.
while IFS='|' read -r -u 3 way secret timestamp expected; do
  out=$tmp/$way-signing-$secret
  if ! dist "$way" signing "$secret" ${timestamp:+"SIGN_TIMESTAMP_URL=$tsa_url"}; then
    fail "make dist signing from a $way ($secret)" "$out.log"
    continue
  fi
  unzip -q "$out"/CertSetup-*.zip -d "$out.unpacked"
  unpacked=$(echo "$out.unpacked"/CertSetup-*)
  exe=$unpacked/CertSetup.exe
  verified=0
  timeout 60 osslsigncode verify -CAfile "$pki/ca.pem" -TSA-CAfile "$pki/ca.pem" -in "$exe" \
    >"$out.verify" 2>&1 || verified=$?
  shown=$(awk '/^Signature Index:/ { i = $3 } /^Message digest algorithm  :/ { print i, $NF }
    /^Timestamp Server Signature verification: ok$/ { print i, "timestamped" }' "$out.verify" | tr "\n" " ")
  check "signed from a $way ($secret): osslsigncode verify passes against the CA and shows $expected" "$out.verify" -- \
    verified_as "$expected"
  if [ -n "$timestamp" ]; then
    check "the SHA-1 signature asked for an Authenticode timestamp, then the SHA-256 one for RFC 3161" -- \
      [ "$(tr "\n" " " <"$tsa/requests")" = "authenticode rfc3161 " ]
  fi
  check "signed from a $way ($secret): the package's name and guide name the publisher, not an unsigned exe" -- \
    names_the_publisher
  check "signed from a $way ($secret): make dist names the signer in readable text" "$out.log" -- \
    grep -qF "by O = CertSetup Test Organisation, CN = \"$publisher\"" "$out.log"
  check "signed from a $way ($secret): SHA256SUMS sums the signed exe" -- \
    in_folder "$unpacked" sha256sum --quiet -c SHA256SUMS
  check "signed from a $way ($secret): the exe starts and shows its main dialog under Wine" -- \
    timeout 120 tools/with-display.sh tests/release/shows-main-dialog.sh "$exe"
done 3<<'EOF'
file|password|timestamped|0 SHA1 0 timestamped 1 SHA256 1 timestamped
token|pin||0 SHA1 1 SHA256
file|password-crlf||0 SHA1 1 SHA256
file|password-bom||0 SHA1 1 SHA256
file|password-two-lines||0 SHA1 1 SHA256
token|pin-crlf||0 SHA1 1 SHA256
EOF

# $1: the reason make dist must give, then as for dist.
stops_signing_with() { make_fails dist "${@:2}" && grep -q "dist: signing failed: .*$1" "$out.log"; }
# way | certificate | secret | what | the reason make dist must give | one more of make's arguments
while IFS='|' read -r -u 3 way cert secret what reason more; do
  out=$tmp/$way-$cert-$secret${more:+-without-${more%=}}
  check "from a $way, $what stops make dist with the reason" "$out.log" -- \
    stops_signing_with "$reason" "$way" "$cert" "$secret" ${more:+"$more"}
  check "from a $way, $what leaves no package" -- [ -z "$(ls -A "$out")" ]
done 3<<'EOF'
file|signing|wrong-password|a wrong password|the password in .* does not open
file|client|password|a certificate not for code signing|is not for code signing
file|expired|password|an expired certificate|expired on
file|future|password|a certificate not valid yet|is not valid before
token|signing|wrong-pin|a wrong PIN|the token refused the PIN
token|client|pin|a certificate not for code signing|is not for code signing
token|expired|pin|an expired certificate|expired on
token|future|pin|a certificate not valid yet|is not valid before
file|signing|password-empty|a password file whose first line is empty|the first line of .* is empty
token|signing|pin-empty|a PIN file whose first line is empty|the first line of .* is empty
file|signing|password|SIGN_PFX left out|SIGN_PASSWORD_FILE given, but neither SIGN_PFX|SIGN_PFX=
token|signing|pin|SIGN_PKCS11_MODULE left out|SIGN_KEY SIGN_CERTS SIGN_PIN_FILE given, but neither SIGN_PFX|SIGN_PKCS11_MODULE=
EOF
out=$tmp/token-pin-in-uri
pin_in_uri_refused() {
  make_fails dist token signing pin SIGN_KEY="pkcs11:token=certsetup-test;object=signer;pin-value=$(<"$pki/pin")" &&
    grep -q "dist: signing failed: SIGN_KEY holds the PIN" "$out.log" && [ -z "$(ls -A "$out")" ]
}
check "from a token, a PIN in the key's URI stops make dist with the reason and leaves no package" "$out.log" -- \
  pin_in_uri_refused

# make release: signed as by make dist, or no package at all. No setting at all stands for settings
# lost through sudo or env -i; SIGN_PFX_FILE is a misspelt SIGN_PFX.
out=$tmp/release-file
released_signed() {
  goal=release dist file signing password && unzip -q "$out"/CertSetup-*.zip -d "$out.unpacked" &&
    timeout 60 osslsigncode verify -CAfile "$pki/ca.pem" -in "$out.unpacked"/CertSetup-*/CertSetup.exe >"$out.verify" 2>&1 &&
    grep -qx "Number of verified signatures: 2" "$out.verify"
}
check "make release with a key in a file gives the package, its exe signed twice" "$out.log" "$out.verify" -- \
  released_signed
release_refused() {  # $@: more of make's arguments
  goal=release make_fails dist none "" "" "$@" &&
    grep -q "dist: make release signs the exe, but neither SIGN_PFX" "$out.log" && [ -z "$(ls -A "$out")" ]
}
while IFS='|' read -r -u 3 what more; do
  out=$tmp/release-with-${what// /-}
  check "make release with $what fails with the reason and leaves no package" "$out.log" -- \
    release_refused ${more:+"$more"}
done 3<<'EOF'
no signing setting|
SIGN_PFX_FILE in place of SIGN_PFX|SIGN_PFX_FILE=signing.pfx
EOF

# The caller's shell settings, in the signing script's environment: neither the trace of set -x or a
# DEBUG trap in a BASH_ENV file, nor allexport or xtrace in SHELLOPTS, nor a variable of the name that
# the script keeps the secret in, exported by the caller, may take the password or PIN into its
# output or into the environment of a tool. Nor may a tool that echoes the secret in its complaint:
# with an osslsigncode that does so and fails, the signing fails with the rest of its words.
printf 'set -x\n' >"$tmp/bash-env"
printf '%s\n' "trap 'echo \"\${secret:-}\" >&2' DEBUG" >"$tmp/bash-env-trap"
mkdir "$tmp/echoing"
# shellcheck disable=SC2016 # the stand-in's own lines, expanded when it runs
printf '%s\n' '#!/bin/sh' 'while [ $# -gt 1 ]; do' \
  '  [ "$1" != -readpass ] || echo "the key refused the password $(cat "$2")"' \
  '  shift' 'done' 'echo "no signature written"' 'exit 1' >"$tmp/echoing/osslsigncode"
chmod +x "$tmp/echoing/osslsigncode"
kept_secret() { [ -s "$environments" ] && not grep -qF -f "$1" "$out.log" "$environments"; }  # $1: the secret's file
# $1: the folder of stand-ins, if any, then the command, whose output goes to $out.log. Without
# stand-ins the command signs; with them it fails with the words of osslsigncode that hold no secret.
signs_or_complains() {
  local status=0
  "${@:2}" >"$out.log" 2>&1 </dev/null || status=$?
  if [ -z "$1" ]; then
    [ "$status" -eq 0 ]
  else
    [ "$status" -eq 1 ] && grep -qx "dist: signing failed: osslsigncode: no signature written; no package written" "$out.log"
  fi
}
# way | secret | a setting in the environment | a folder of stand-ins for tools, ahead of the spies
while IFS='|' read -r -u 3 way secret setting stand_ins; do
  what=${setting:-an osslsigncode that echoes the $secret}
  out=$tmp/$way-with-${setting:+${setting%%=*}-${setting##*[=/]}}$stand_ins
  rm -f "$environments"
  settings "$way" signing "$secret"
  if ! signs_or_complains "$stand_ins" timeout 120 env PATH="${stand_ins:+$tmp/$stand_ins:}$spies:$PATH" \
    "${sign[@]}" ${setting:+"$setting"} tools/sign-exe.sh "$BUILD/win32/CertSetup.exe" "$out.exe" "$out.publisher"; then
    fail "signing from a $way with $what" "$out.log"
    continue
  fi
  check "signing from a $way with $what: the $secret is in neither the output nor any tool's environment" -- \
    kept_secret "$pki/$secret"
done 3<<EOF
file|password|BASH_ENV=$tmp/bash-env
token|pin|BASH_ENV=$tmp/bash-env
file|password|BASH_ENV=$tmp/bash-env-trap
token|pin|BASH_ENV=$tmp/bash-env-trap
file|password|SHELLOPTS=allexport
token|pin|SHELLOPTS=allexport
file|password|SHELLOPTS=xtrace
file|password|secret=exported-by-the-caller
token|pin|secret=exported-by-the-caller
file|password||echoing
token|pin||echoing
EOF

check "no password or PIN appears in any output" -- \
  not grep -rqF -f <(cat "$pki"/{password,wrong-password,pin,wrong-pin}) "$tmp"/*.log "$tmp"/*.verify
tally_exit
