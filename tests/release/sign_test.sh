#!/usr/bin/env bash
# shellcheck disable=SC2317 # the conditions of the checks are functions that check calls by name
# make dist with a throwaway CA, the key once in a .pfx and once on a SoftHSM2 token: each way, the
# packed exe carries a SHA-1 signature with an Authenticode timestamp and a nested SHA-256 one with
# an RFC 3161 timestamp (from a local server that answers both kinds), which all verify against that
# CA, or against the signer's own certificate, and it still starts. The package's guide names the
# publisher as Windows shows it, the certificate's CN rather than its O. A wrong password or PIN, a
# certificate for another use, an expired one, one not valid yet, no timestamp server, and a chain
# to other roots each stop make dist with the reason and leave no package, either way. The password
# or PIN is the first line of its file, also when Windows saved it with CRLF or a byte-order mark; an
# empty first line stops make dist, and so do signing settings without SIGN_PFX or
# SIGN_PKCS11_MODULE. make release, run in a repository of its own that holds this tree as it is,
# gives a package whose guide holds the certificate's thumbprints and dates and whose zip names the
# commit, its settings passed on as given; without a key, a timestamp server or filled details, from
# a tree with a changed file, with an option of make that would skip it, or with a signing tool that
# signs nothing, drops the timestamps or gives an exe crafted from a genuine one, it fails in one
# line, before the timestamp server is asked when it can, and leaves no package of the version,
# whatever setting would switch that off. The publisher of odd subjects has a table of its own. No
# password or PIN shows up in any output or in the environment of any tool, whatever shell settings
# the caller's environment holds, and not even when a tool echoes it.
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
# Another signer, whose signatures the crafted exes below borrow.
openssl req -newkey rsa:2048 -nodes -subj "/CN=CertSetup test other signer" -keyout "$pki/other.key" \
  -out "$pki/other.csr" 2>/dev/null
certify other other codeSigning "-1 hour" "+2 days"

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

# The timestamp server, and the roots that the signer's and the timestamps' chains must end at.
anchored=(SIGN_TIMESTAMP_URL="$tsa_url" SIGN_ROOTS="$pki/ca.pem" SIGN_TIMESTAMP_ROOTS="$pki/ca.pem")
settings() {  # $1: file, token or none, $2: the certificate, $3: the password or PIN file; sets sign
  sign=()
  case $1 in
    file) sign=(SIGN_PFX="$pki/$2.pfx" SIGN_PASSWORD_FILE="$pki/$3" "${anchored[@]}") ;;
    token) sign=(SIGN_PKCS11_MODULE="$module" SIGN_KEY="pkcs11:token=certsetup-test;object=signer;type=private"
      SIGN_CERTS="$pki/$2.chain.pem" SIGN_PIN_FILE="$pki/$3" "${anchored[@]}") ;;
  esac
}

dist() {  # $1-$3: as for settings, then more of make's arguments; the package goes in $out, make's
  # output in $out.log. $goal, when set, is made instead of dist, in the folder $tree when set, and
  # make runs with the settings of the array environment in its environment.
  settings "$@"
  timeout 600 env "${environment[@]}" make -C "${tree:-.}" "${goal:-dist}" BUILD="$BUILD" DIST="$out" "${sign[@]}" \
    "${@:4}" >"$out.log" 2>&1 </dev/null
}
environment=()
# $@: the command that runs make. make exits with 2 when a recipe fails; a time-out or a tool not
# found gives another status, which must not pass for the refusal that a check expects.
make_fails() {
  local status=0
  "$@" || status=$?
  [ "$status" -eq 2 ]
}

# osslsigncode verify of $1 against the CA, in $out.verify: its status in verified and what it shows of
# each signature, in index order, in shown.
verify() {
  verified=0
  timeout 60 osslsigncode verify -CAfile "$pki/ca.pem" -TSA-CAfile "$pki/ca.pem" -in "$1" >"$out.verify" 2>&1 ||
    verified=$?
  shown=$(awk '/^Signature Index:/ { i = $3 } /^Message digest algorithm  :/ { print i, $NF }
    /^Timestamp Server Signature verification: ok$/ { print i, "timestamped" }' "$out.verify" | tr "\n" " ")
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
timestamped="0 SHA1 0 timestamped 1 SHA256 1 timestamped"
# From the file and from the token, then the same secrets with a line end of Windows, a byte-order
# mark or a second line; the signer's chain ends at the CA, or at the signer's own certificate, as
# for an in-house one that the desk trusts as it is.
while IFS='|' read -r -u 3 way secret roots; do
  out=$tmp/$way-signing-$secret
  rm -f "$tsa/requests"
  if ! dist "$way" signing "$secret" SIGN_ROOTS="$pki/$roots.pem"; then
    fail "make dist signing from a $way ($secret)" "$out.log"
    continue
  fi
  unzip -q "$out"/CertSetup-*.zip -d "$out.unpacked"
  unpacked=$(echo "$out.unpacked"/CertSetup-*)
  exe=$unpacked/CertSetup.exe
  verify "$exe"
  check "signed from a $way ($secret): osslsigncode verify passes against the CA and shows $timestamped" "$out.verify" -- \
    verified_as "$timestamped"
  check "signed from a $way ($secret): the SHA-1 signature asked for an Authenticode timestamp, the SHA-256 one for RFC 3161" -- \
    [ "$(tr "\n" " " <"$tsa/requests")" = "authenticode rfc3161 " ]
  check "signed from a $way ($secret): the package's name and guide name the publisher, not an unsigned exe" -- \
    names_the_publisher
  check "signed from a $way ($secret): make dist names the signer in readable text" "$out.log" -- \
    grep -qF "by O = CertSetup Test Organisation, CN = \"$publisher\"" "$out.log"
  check "signed from a $way ($secret): SHA256SUMS sums the signed exe" -- \
    in_folder "$unpacked" sha256sum --quiet -c SHA256SUMS
  check "signed from a $way ($secret): the exe starts and shows its main dialog under Wine" -- \
    timeout 120 tools/with-display.sh tests/release/shows-main-dialog.sh "$exe"
done 3<<'EOF'
file|password|ca
token|pin|signing
file|password-crlf|ca
file|password-bom|ca
file|password-two-lines|ca
token|pin-crlf|ca
EOF

# $1: the reason make dist must give, then as for dist.
stops_signing_with() { make_fails dist "${@:2}" && grep -q "^dist: .*$1" "$out.log"; }
# way | certificate | secret | what | the reason make dist must give | more of make's arguments
while IFS='|' read -r -u 3 way cert secret what reason more; do
  out=$tmp/$way-$cert-$secret-${what// /-}
  read -r -a more <<<"${more//PKI/$pki}"
  check "from a $way, $what stops make dist with the reason" "$out.log" -- \
    stops_signing_with "$reason" "$way" "$cert" "$secret" "${more[@]}"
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
file|signing|password|SIGN_PFX left out|SIGN_PASSWORD_FILE SIGN_TIMESTAMP_URL SIGN_ROOTS SIGN_TIMESTAMP_ROOTS given, but neither SIGN_PFX|SIGN_PFX=
token|signing|pin|SIGN_PKCS11_MODULE left out|SIGN_KEY SIGN_CERTS SIGN_PIN_FILE SIGN_TIMESTAMP_URL SIGN_ROOTS SIGN_TIMESTAMP_ROOTS given, but neither SIGN_PFX|SIGN_PKCS11_MODULE=
file|signing|password|SIGN_TIMESTAMP_URL alone|SIGN_TIMESTAMP_URL given, but neither SIGN_PFX|SIGN_PFX= SIGN_PASSWORD_FILE= SIGN_ROOTS= SIGN_TIMESTAMP_ROOTS=
file|signing|password|no timestamp server|make dist timestamps the signatures, but SIGN_TIMESTAMP_URL names no timestamp server|SIGN_TIMESTAMP_URL=
token|signing|pin|a signer whose chain ends at other roots|SHA-1 signature that is made by a certificate that does not chain to .*tsa.pem|SIGN_ROOTS=PKI/tsa.pem
file|signing|password|timestamps whose chain ends at other roots|SHA-1 signature whose timestamp is made by a certificate that does not chain to .*signing.pem|SIGN_TIMESTAMP_ROOTS=PKI/signing.pem
EOF
out=$tmp/token-pin-in-uri
pin_in_uri_refused() {
  make_fails dist token signing pin SIGN_KEY="pkcs11:token=certsetup-test;object=signer;pin-value=$(<"$pki/pin")" &&
    grep -q "dist: signing failed: SIGN_KEY holds the PIN" "$out.log" && [ -z "$(ls -A "$out")" ]
}
check "from a token, a PIN in the key's URI stops make dist with the reason and leaves no package" "$out.log" -- \
  pin_in_uri_refused

# make release: a package to hand out as it is, or none, and only from a tree as committed. A
# developer's tree has changes, so it runs in a repository of its own that holds this tree as it is
# now, tracked and untracked files alike (the build aside), in one commit; in it the deployment
# details are filled in place, which the release allows. The key and the details also come from a
# folder whose name holds a space, a $, a backtick and a make function, which must reach the scripts
# as they are and run nothing; packages of the version left from before must go.
version=$(python3 tools/program_version.py)
clone=$tmp/clone
mkdir "$clone"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  [ ! -e "$file" ] || printf '%s\0' "$file"
done | tar --null -T - -cf - | tar -xf - -C "$clone"
committed() { (cd "$clone" && git init -q && git add -A &&
  git -c user.name=sign_test -c user.email=sign_test@example.invalid commit -qm "the tree under test"); }
committed >"$tmp/clone.log" 2>&1 || { fail "the tree under test is committed in a repository of its own" "$tmp/clone.log"; tally_exit; }
filled=$tmp/deployment.txt
printf 'contact.name = 情報システム部\ncontact.phone = 03-0000-0000\ncontact.mail = help@example.jp\n' >"$filled"
printf 'contact.hours = 平日 9:00～17:00\npaste.target = 「証明書」欄\n' >>"$filled"
printf 'password.entry = 製品の初回起動時の画面\n' >>"$filled"
keys="$tmp/keys \$HOME \`touch spliced\` \$(shell touch spliced)"
mkdir "$keys"
cp "$pki/signing.pfx" "$pki/password" "$pki/ca.pem" "$filled" "$keys/"
cp "$filled" "$clone/docs/deployment.txt"
# Another exe where a build folder would hold the program, which the release must not sign.
unsigned=$tmp/unsigned.exe
cp "$BUILD/win32/CertSetup.exe" "$unsigned"
cp "$unsigned" "$tmp/older-unsigned.exe"
printf 'X' | dd of="$tmp/older-unsigned.exe" bs=1 seek=1024 conv=notrunc 2>/dev/null
mkdir -p "$keys/build/win32"
cp "$tmp/older-unsigned.exe" "$keys/build/win32/CertSetup.exe"
# Old packages of the version, of both kinds, which every run of make release below must remove.
old_packages() { touch "$1/CertSetup-$version".zip{,.sha256} "$1/CertSetup-$version-unsigned".zip{,.sha256}; }
out=$tmp/release
mkdir "$out"
old_packages "$out"
released() {
  tree=$clone goal=release dist none "" "" SIGN_PFX="$keys/signing.pfx" SIGN_PASSWORD_FILE="$keys/password" \
    SIGN_TIMESTAMP_URL="$tsa_url" SIGN_ROOTS="$keys/ca.pem" SIGN_TIMESTAMP_ROOTS="$keys/ca.pem" \
    DEPLOYMENT="$keys/deployment.txt" BUILD="$keys/build"
}
if released; then
  pass "make release with a key, a timestamp server and filled details gives the package"
else
  fail "make release with a key, a timestamp server and filled details gives the package: make exited with $?" "$out.log"
fi
nothing_spliced() { [ ! -e spliced ] && [ ! -e "$clone/spliced" ]; }
only_the_signed_package() {
  [ "$(find "$out" -mindepth 1 -printf '%f\n' | sort | tr "\n" " ")" = "CertSetup-$version.zip CertSetup-$version.zip.sha256 " ] &&
    nothing_spliced
}
check "make release leaves the signed package alone, the old ones gone, and ran no backtick or make function" -- \
  only_the_signed_package
check "the released zip names the commit it was made from" -- \
  grep -qF "made from commit $(git -C "$clone" rev-parse HEAD)" <(unzip -z "$out/CertSetup-$version.zip")
unzip -q "$out/CertSetup-$version.zip" -d "$out.unpacked" || true  # a missing zip has failed above
unpacked=$out.unpacked/CertSetup-$version
genuine=$unpacked/CertSetup.exe
verify "$genuine"
check "the released exe verifies against the CA and shows both signatures timestamped" "$out.verify" -- \
  verified_as "$timestamped"
built_afresh() {
  timeout 60 osslsigncode remove-signature -in "$genuine" -out "$tmp/signature-removed.exe" >/dev/null &&
    cmp "$tmp/signature-removed.exe" "$unsigned"
}
check "the released exe, its signatures taken off, is the one that the sources give, not the one in BUILD" -- built_afresh
fingerprint() { openssl x509 -in "$pki/signing.pem" -noout -fingerprint "-$1" | sed 's/.*=//; s/://g'; }  # $1: the digest
valid() {  # $1: start or end, as openssl x509 names the date; in Japan time, 9 hours ahead of UTC
  local utc
  utc=$(date -u -d "$(openssl x509 -in "$pki/signing.pem" -noout "-$1date" | sed 's/.*=//')" +%s)
  date -u -d "@$((utc + 9 * 3600))" '+%Y年%-m月%-d日 %-H:%M:%S'
}
# Each thumbprint in the row that names its digest.
names_the_certificate() {
  local guide=$unpacked/manual.html
  grep -qF "<th>拇印（SHA-256）</th><td><code class=\"thumbprint\">$(fingerprint sha256)</code>" "$guide" &&
    grep -qF "<th>拇印（SHA-1）</th><td><code class=\"thumbprint\">$(fingerprint sha1)</code>" "$guide" &&
    grep -qF "$(valid start)から$(valid end)まで" "$guide" && grep -qF "03-0000-0000" "$guide" && not grep -q "〔\|〕" "$guide"
}
check "the released guide gives the certificate's thumbprints and dates as openssl reads them, and the details" -- \
  names_the_certificate
git -C "$clone" checkout -q docs/deployment.txt

# Signing tools that sign nothing, that leave the timestamps out, or that give an exe of their own
# ($FORGED) whatever they are asked.
stand_in() {  # $1: the folder, $2: the lines of its osslsigncode after the first
  mkdir "$tmp/$1"
  printf '#!/bin/sh\n%s\n' "$2" >"$tmp/$1/osslsigncode"
  chmod +x "$tmp/$1/osslsigncode"
}
# shellcheck disable=SC2016 # the stand-ins' own lines, expanded when they run
{
  stand_in copier 'while [ $# -gt 0 ]; do case $1 in -in) in=$2 ;; -out) out=$2 ;; esac; shift; done
cp "$in" "$out" && echo Succeeded'
  stand_in untimed "for a; do shift; case \$a in -t | -ts) skip=1 ;; *) [ -n \"\${skip:-}\" ] || set -- \"\$@\" \"\$a\"; skip= ;; esac; done
exec $(command -v osslsigncode) \"\$@\""
  stand_in forger 'while [ $# -gt 0 ]; do case $1 in -out) out=$2 ;; esac; shift; done
cp "$FORGED" "$out" && echo Succeeded'
}

# Exes that a signing tool could give in place of a genuine one: made by osslsigncode in ways that
# Windows would not take, and crafted from the genuine release (tests/release/crafted_exe.py) with
# the signatures of an older release (the same key, other bytes) or of another signer.
forged=$tmp/forged
mkdir "$forged"
signed() {  # $1: the file it gives, $2: the exe to sign, $3: the key, then osslsigncode's options
  timeout 60 osslsigncode sign -pkcs12 "$pki/$3.pfx" -pass "$(<"$pki/password")" -n CertSetup "${@:4}" \
    -in "$2" -out "$forged/$1.exe" >/dev/null
}
cp "$genuine" "$forged/altered.exe"
printf 'X' | dd of="$forged/altered.exe" bs=1 seek=1024 conv=notrunc 2>/dev/null
signed sha1 "$unsigned" signing -h sha1 -t "$tsa_url"
signed sha256 "$unsigned" signing -h sha256 -ts "$tsa_url"
signed unstamped-sha1 "$unsigned" signing -h sha1
signed unstamped "$forged/unstamped-sha1.exe" signing -nest -h sha256
signed half-stamped-nested "$forged/sha1.exe" signing -nest -h sha256
signed other-sha1 "$unsigned" other -h sha1 -t "$tsa_url"
signed other "$forged/other-sha1.exe" other -nest -h sha256 -ts "$tsa_url"
signed older-sha1 "$tmp/older-unsigned.exe" signing -h sha1 -t "$tsa_url"
signed older "$forged/older-sha1.exe" signing -nest -h sha256 -ts "$tsa_url"
crafted() {  # $1: the case, $2: the exe it borrows from
  tests/release/crafted_exe.py "$1" "$genuine" "$forged/$2.exe" "$forged/$1.exe"
}
for case in sha1-value-flipped sha256-value-flipped countersignature-value-flipped rfc3161-imprint-changed \
  second-entry-by-another-signer 4-kib-after-the-entry 1-mib-of-zeros-after-the-entry \
  second-nested-signature-by-another-signer; do
  crafted "$case" other
done
for case in older-signatures-with-new-digests both-timestamps-from-another-release rfc3161-timestamp-from-another-release; do
  crafted "$case" older
done

# Each refusal of make release: the reason in one line, exit 2, no package of the version, and the
# timestamp server never asked, as each comes before the key signs.
refused_release() {  # $1: the reason, then make's arguments
  local requests
  requests=$(cat "$tsa/requests" 2>/dev/null || true)
  old_packages "$out"
  rm -f spliced "$clone/spliced"
  tree=$clone goal=release make_fails dist none "" "" "${@:2}" && [ "$(grep -c "$1" "$out.log")" -eq 1 ] &&
    [ -z "$(ls -A "$out")" ] && [ "$(cat "$tsa/requests" 2>/dev/null || true)" = "$requests" ] && nothing_spliced
}
key="SIGN_PFX=$pki/signing.pfx SIGN_PASSWORD_FILE=$pki/password"
full="$key SIGN_TIMESTAMP_URL=$tsa_url SIGN_ROOTS=$pki/ca.pem SIGN_TIMESTAMP_ROOTS=$pki/ca.pem DEPLOYMENT=$filled"
read -r -a full_settings <<<"$full"
options="make release does not run with make's option"
# A backtick for the shell and a make function, in a value with no space for the table to split at.
# shellcheck disable=SC2016 # run only if a shell or make took the value for text of its own
spliced_jobs='1`touch${IFS}spliced`$(file >spliced)'
row=0
# what | make's environment | the reason | make's arguments
while IFS='|' read -r -u 3 what settings reason more; do
  row=$((row + 1))
  out=$tmp/release-$row
  mkdir "$out"
  read -r -a environment <<<"$settings"
  read -r -a more <<<"$more"
  more=("${more[@]//@spliced@/$spliced_jobs}")
  check "make release with $what fails with the reason in one line and leaves no package" "$out.log" -- \
    refused_release "$reason" "${more[@]}"
done 3<<EOF
no signing setting||dist: make release signs the exe, but neither SIGN_PFX|
SIGN_PFX_FILE in place of SIGN_PFX||dist: make release signs the exe, but neither SIGN_PFX|SIGN_PFX_FILE=signing.pfx
SHELL=/bin/true on the command line||dist: make release signs the exe, but neither SIGN_PFX|SHELL=/bin/true
SHELL=/bin/true in MAKEFLAGS|MAKEFLAGS=SHELL=/bin/true|dist: make release signs the exe, but neither SIGN_PFX|
make -i||$options -i:|-i $full
make -t||$options -t:|-t $full
make -q||$options -q:|-q $full
make -n||$options -n:|-n $full
make -ko release||$options -o:|-ko release $full
make --assume-old=release||$options --assume-old:|--assume-old=release $full
make --dry, which make takes for --dry-run||$options --dry-run:|--dry $full
t in MAKEFLAGS|MAKEFLAGS=t|$options -t:|$full
make -t with MAKEFLAGS= and MAKECMDGOALS= on the command line||$options -t:|-t $full MAKEFLAGS= MAKECMDGOALS=
no timestamp server, and JOBS with a backtick and a make function||dist: make release timestamps the signatures, but SIGN_TIMESTAMP_URL names no|$key DEPLOYMENT=$filled JOBS=@spliced@
the sample details||dist: make release packs no sample value, but docs/deployment.txt still holds those of contact.name|${full% DEPLOYMENT=*}
an osslsigncode that only copies|PATH=$tmp/copier:$PATH|dist: the signed CertSetup.exe carries no signature|$full
an osslsigncode that leaves the timestamps out|PATH=$tmp/untimed:$PATH|dist: the signed CertSetup.exe carries a SHA-1 signature without an Authenticode timestamp|$full
EOF
# A changed tracked file: the release is refused before anything is built.
out=$tmp/release-changed
mkdir "$out"
echo "a change" >>"$clone/README.md"
check "make release from a tree with a changed file fails with the reason in one line and leaves no package" "$out.log" -- \
  refused_release "dist: make release packs only what is committed, but tracked files differ from commit [0-9a-f]*: README.md;" \
  "${full_settings[@]}"
git -C "$clone" checkout -q README.md

# Each exe that a signing tool could give in place of the genuine one.
# the exe | what is wrong with it, in the words of make release
while IFS='|' read -r -u 3 exe reason; do
  out=$tmp/release-forged-$exe
  mkdir "$out"
  environment=(PATH="$tmp/forger:$PATH" FORGED="$forged/$exe.exe")
  check "make release with an osslsigncode that gives $exe.exe fails, saying it $reason" "$out.log" -- \
    refused_release "dist: the signed CertSetup.exe $reason; no package written" "${full_settings[@]}"
done 3<<'EOF'
sha1|carries a SHA-1 signature but no SHA-256 signature nested in it
sha256|carries a first signature with SHA-256, not SHA-1
unstamped|carries a SHA-1 signature without an Authenticode timestamp
half-stamped-nested|carries a SHA-256 signature without an RFC 3161 timestamp
altered|carries a SHA-1 signature made for other bytes than its own
other|carries a SHA-1 signature by a certificate other than the one the guide names (.*)
sha1-value-flipped|carries a SHA-1 signature that does not verify against its certificate
sha256-value-flipped|carries a SHA-256 signature that does not verify against its certificate
older-signatures-with-new-digests|carries a SHA-1 signature that does not sign the file digest it holds
countersignature-value-flipped|carries a SHA-1 signature whose timestamp does not verify against its certificate
rfc3161-imprint-changed|carries a SHA-256 signature whose timestamp does not sign the time it holds
both-timestamps-from-another-release|carries a SHA-1 signature whose timestamp stamps another signature
rfc3161-timestamp-from-another-release|carries a SHA-256 signature whose timestamp stamps another signature
second-entry-by-another-signer|carries a second entry in its certificate table
4-kib-after-the-entry|carries bytes after the entry in its certificate table
1-mib-of-zeros-after-the-entry|carries bytes after the entry in its certificate table
second-nested-signature-by-another-signer|carries more than one signature nested in its SHA-1 signature
EOF
environment=()

# The publisher as Windows shows it, of subjects whose text from openssl would name another, or none,
# and of subjects that the guide could not show as Windows does, or that could pass for another of
# its values. $1: the subject, as openssl req -subj takes it; $2: what signer_certificate.py must
# write; $3: the string types that openssl may use (its string_mask), UTF8String when empty.
publisher_of() {
  printf '[req]\ndistinguished_name = dn\nprompt = no\nstring_mask = %s\n[dn]\n' "${3:-utf8only}" >"$tmp/subject.cnf"
  openssl req -x509 -utf8 -multivalue-rdn -config "$tmp/subject.cnf" -newkey ec -pkeyopt ec_paramgen_curve:P-256 \
    -nodes -days 1 -subj "$1" -keyout "$tmp/subject.key" -out "$tmp/subject.pem" 2>/dev/null &&
    { tools/signer_certificate.py <"$tmp/subject.pem" >"$tmp/subject.txt" 2>&1 || true; } &&
    grep -qF "$2" "$tmp/subject.txt"
}
control="the certificate's subject holds a control character"
while IFS='|' read -r -u 3 what subject expected mask; do
  check "a subject with $what gives: $expected" "$tmp/subject.txt" -- publisher_of "$subject" "$expected" "$mask"
done 3<<EOF
two CNs in one RDN|/O=Org/CN=First+CN=Second|publisher = First|
an OU and no CN|/O=Org/OU=Unit|publisher = Unit|
only an O|/C=JP/O=Only Org|publisher = Only Org|
a CN in an RDN after an OU|/OU=Unit/O=Org+CN=Name|publisher = Name|
a CN in a BMPString, which is big-endian|/O=Org/CN=CertSetup テスト|publisher = CertSetup テスト|MASK:0x800
a CN in a T61String|/O=Org/CN=Caf$(printf '\303\251')|the certificate's subject holds a T61String|MASK:0x4
a CN of a space|/O=Org/CN= |the first CN of the certificate's subject is empty|
an escape|/O=Org/CN=Bad$(printf '\033')Name|$control (U+001B)|
DEL|/O=Org/CN=Bad$(printf '\177')Name|$control (U+007F)|
a C1 control|/O=Org/CN=Bad$(printf '\302\233')Name|$control (U+009B)|
NEL, a C1 control that ends a line|/O=Org/CN=Real Org$(printf '\302\205')contact.phone = 0120-999-999|$control (U+0085)|
a line separator|/O=Org/CN=Real Org KK$(printf '\342\200\250')contact.phone = 0120-999-999|holds LINE SEPARATOR (U+2028)|
a paragraph separator|/O=Org/CN=Real Org KK$(printf '\342\200\251')publisher = Other|holds PARAGRAPH SEPARATOR (U+2029)|
a right-to-left override|/O=Org/CN=Org$(printf '\342\200\256')exe.txt|holds RIGHT-TO-LEFT OVERRIDE (U+202E)|
a zero-width space|/O=Org/CN=Real$(printf '\342\200\213')Org|holds ZERO WIDTH SPACE (U+200B)|
a byte-order mark|/O=Org/CN=$(printf '\357\273\277')Real Org|holds ZERO WIDTH NO-BREAK SPACE (U+FEFF)|
a closing quote|/O=Org/CN=Real Org」を確かめず「Other|holds 」, in which the guide quotes it|
an opening quote|/O=Org/CN=「Real Org|holds 「, in which the guide quotes it|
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
