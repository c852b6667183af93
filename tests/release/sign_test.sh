#!/usr/bin/env bash
# make dist with a throwaway CA and code-signing certificate: the packed exe carries a SHA-1
# signature and a nested SHA-256 one that both verify against that CA, and it still starts; a wrong
# password, a certificate for another use, an expired one and one not valid yet each stop make dist
# with the reason and leave no package. The password shows up in no output.
source "$(dirname "$0")/checks.sh"

# The CA, then one key certified four ways: for code signing, for client authentication only, and
# for code signing but expired or not valid yet.
pki=$tmp/pki
mkdir -p "$pki/issued"
password=throwaway-$RANDOM$RANDOM
printf '%s\n' "$password" >"$pki/password"
printf 'not-the-password\n' >"$pki/wrong"
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=CertSetup test CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign \
  -keyout "$pki/ca.key" -out "$pki/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=CertSetup test signer" \
  -keyout "$pki/signer.key" -out "$pki/signer.csr" 2>/dev/null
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
commonName = supplied
EOF
touch "$pki/index"
echo 01 >"$pki/serial"
certify() {  # $1: the name, $2: the extended key usage, $3 and $4: from when to when, as date -d reads it
  printf 'keyUsage=digitalSignature\nextendedKeyUsage=%s\n' "$2" >"$pki/$1.ext"
  openssl ca -batch -config "$pki/ca.cnf" -cert "$pki/ca.pem" -keyfile "$pki/ca.key" -notext \
    -in "$pki/signer.csr" -extfile "$pki/$1.ext" -out "$pki/$1.pem" \
    -startdate "$(date -u -d "$3" +%Y%m%d%H%M%SZ)" -enddate "$(date -u -d "$4" +%Y%m%d%H%M%SZ)" 2>/dev/null
  openssl pkcs12 -export -inkey "$pki/signer.key" -in "$pki/$1.pem" -passout "file:$pki/password" \
    -out "$pki/$1.pfx"
}
certify signing codeSigning "-1 hour" "+2 days"
certify client clientAuth "-1 hour" "+2 days"
certify expired codeSigning "-3 days" "-1 day"
certify future codeSigning "+1 day" "+3 days"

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
future|password|a certificate not valid yet|is not valid before
EOF
check "the password appears in no output" '! grep -rqF -- "$password" "$tmp"/*.log'
exit $failed
