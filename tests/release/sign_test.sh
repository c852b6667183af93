#!/usr/bin/env bash
# make dist with a throwaway CA and code-signing certificate: the packed exe carries a SHA-1
# signature and a nested SHA-256 one that both verify against that CA, and it still starts; a wrong
# password, a certificate for another use and an expired one each stop make dist with the reason
# and leave no package. The password shows up in no output.
source "$(dirname "$0")/checks.sh"

# The CA, then one key certified three ways: for code signing, for client authentication only,
# and for code signing but expired.
pki=$tmp/pki
mkdir "$pki"
password=throwaway-$RANDOM$RANDOM
printf '%s\n' "$password" >"$pki/password"
printf 'not-the-password\n' >"$pki/wrong"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=CertSetup test CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign \
  -keyout "$pki/ca.key" -out "$pki/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=CertSetup test signer" \
  -keyout "$pki/signer.key" -out "$pki/signer.csr" 2>/dev/null
certify() {
  printf 'keyUsage=digitalSignature\nextendedKeyUsage=%s\n' "$2" >"$pki/$1.ext"
  openssl x509 -req -in "$pki/signer.csr" -CA "$pki/ca.pem" -CAkey "$pki/ca.key" -CAcreateserial \
    -days "$3" -extfile "$pki/$1.ext" -out "$pki/$1.pem" 2>/dev/null
  openssl pkcs12 -export -inkey "$pki/signer.key" -in "$pki/$1.pem" -passout "file:$pki/password" \
    -out "$pki/$1.pfx"
}
certify signing codeSigning 2
certify client clientAuth 2
certify expired codeSigning -1

dist() {  # $1: the package folder, $2: the certificate, $3: the password file; output in $1.log
  timeout 600 make dist BUILD="$BUILD" DIST="$1" SIGN_PFX="$pki/$2.pfx" SIGN_PASSWORD_FILE="$pki/$3" \
    >"$1.log" 2>&1 </dev/null
}

if dist "$tmp/signed" signing password; then
  zip=$(echo "$tmp"/signed/CertSetup-*.zip)
  unzip -q "$zip" -d "$tmp/unpacked"
  unpacked=$(echo "$tmp"/unpacked/CertSetup-*)
  exe=$unpacked/CertSetup.exe
  verified=0
  timeout 60 osslsigncode verify -CAfile "$pki/ca.pem" -in "$exe" >"$tmp/verify" 2>&1 || verified=$?
  cat "$tmp/verify"
  digests=$(awk '/^Signature Index:/ { index_ = $3 } /^Message digest algorithm  :/ { print index_, $NF }' "$tmp/verify")
  check "osslsigncode verify passes against the CA, index 0 SHA1 and index 1 SHA256" \
    '[ "$verified" -eq 0 ] && [ "$digests" = "$(printf "0 SHA1\n1 SHA256")" ] &&
     grep -qx "Number of verified signatures: 2" "$tmp/verify"'
  check "SHA256SUMS sums the signed exe" '(cd "$unpacked" && sha256sum --quiet -c SHA256SUMS)'
  check "the signed exe starts and shows its main dialog under Wine" \
    'timeout 120 tools/with-display.sh tests/release/shows-main-dialog.sh "$exe"'
else
  failed=1
  echo "FAILED: make dist with a code-signing certificate"
  cat "$tmp/signed.log"
fi

# certificate | password file | what | the reason make dist must give
while IFS='|' read -r cert password_file what reason; do
  out=$tmp/$cert-$password_file
  check "$what stops make dist with the reason" \
    '! dist "$out" "$cert" "$password_file" && grep -q "dist: signing failed: .*$reason" "$out.log"'
  grep "dist: signing failed" "$out.log" || cat "$out.log"
  check "$what leaves no package" '[ -z "$(ls -A "$out")" ]'
done <<'EOF'
signing|wrong|a wrong password|the password in .* does not open
client|password|a certificate not for code signing|is not for code signing
expired|password|an expired certificate|expired on
EOF
check "the password appears in no output" '! grep -rqF -- "$password" "$tmp"/*.log'
exit $failed
