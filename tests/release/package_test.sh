#!/usr/bin/env bash
# shellcheck disable=SC2317 # the conditions of the checks are functions that check calls by name
# make dist gives the same zip twice; the zip holds exactly the exe, the notices of what the link put
# into it, the guide with its pictures and SHA256SUMS over them, all under one folder named after
# the package, under ASCII names; the sums check from inside that folder, with the CRLF line ends
# that Notepad needs; the exe is the build's, unsigned, and the package and its guide say so. The
# zip names the commit it was made from. The guide carries the organisation's details from their
# file, and make dist says when they are still the samples, or what is left of them, however
# bracketed, which make release refuses. A signer's details fill the signed passages, each thumbprint
# in its row, and give nothing else; no value that make dist gives comes from the details file. A
# picture's name that would unpack outside the package's folder stops the packing.
source "$(dirname "$0")/checks.sh"

dist() { timeout 600 make dist BUILD="$BUILD" DIST="$1" >>"$tmp/log" 2>&1 || { fail "make dist makes a package" "$tmp/log"; tally_exit; }; }
# A signed package from before must not stay beside the unsigned one.
version=$(python3 tools/program_version.py)
mkdir "$tmp/first"
touch "$tmp/first/CertSetup-$version.zip" "$tmp/first/CertSetup-$version.zip.sha256"
dist "$tmp/first"
dist "$tmp/second"
zip=$(cd "$tmp/first" && echo CertSetup-*-unsigned.zip)
folder=${zip%.zip}
check "the package is named after the version, as unsigned" -- \
  grep -qxE "CertSetup-[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+-unsigned\.zip" <<<"$zip"
entries() { find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' '; }  # $1: a folder
check "the package and its checksum are all that make dist leaves; the signed one there before is gone" -- [ "$(entries "$tmp/first")" = "$zip $zip.sha256 " ]
check "make dist says that the package is unsigned" "$tmp/log" -- grep -q "goes into the package unsigned" "$tmp/log"
check "make dist says in one line that docs/deployment.txt holds sample values" "$tmp/log" -- \
  [ "$(grep -c "deployment.txt still holds the sample values" "$tmp/log")" -eq 2 ]
check "two runs give the same bytes" -- cmp "$tmp/first/$zip" "$tmp/second/$zip"
check "the .sha256 file checks the zip" -- in_folder "$tmp/first" sha256sum --quiet -c "$zip.sha256"
check "the zip names the commit it was made from" -- \
  grep -qF "${zip%.zip}, made from commit $(git rev-parse HEAD)" <(unzip -z "$tmp/first/$zip")

pictures=$(grep -o '<img [^>]*src="[^"]*"' docs/manual.html | sed 's/.*src="\([^"]*\)"/\1/' | sort -u)
# shellcheck disable=SC2086 # one word for each picture; their names hold no space
expected=$(printf '%s\n' CertSetup.exe NOTICES.txt manual.html SHA256SUMS $pictures | sort)
listed=$(unzip -Z1 "$tmp/first/$zip" | sort)
mapfile -t names <<<"$expected"
check "the zip holds exactly the exe, the notices, the guide, its pictures and SHA256SUMS, in $folder/" -- \
  [ "$listed" = "$(printf '%s\n' "${names[@]/#/$folder/}")" ]
check "every name in the zip is ASCII" -- not env LC_ALL=C grep -q "[^ -~]" <<<"$listed"

# Unpacked among other files, as in a Downloads folder: only the one folder is added.
mkdir "$tmp/downloads"
touch "$tmp/downloads/CertSetup.exe" "$tmp/downloads/manual.html" "$tmp/downloads/SHA256SUMS"
unzip -q -o "$tmp/first/$zip" -d "$tmp/downloads"
only_the_folder_added() {
  [ "$(entries "$tmp/downloads")" = "$folder CertSetup.exe SHA256SUMS manual.html " ] &&
    [ -z "$(find "$tmp/downloads" -maxdepth 1 -type f -size +0)" ]
}
check "extracting adds only the folder $folder and changes no file beside it" -- only_the_folder_added
unpacked=$tmp/downloads/$folder
summed=$(sed 's/^[0-9a-f]\{64\}  //' "$unpacked/SHA256SUMS" | tr -d '\r' | sort)
check "SHA256SUMS covers every other file" -- [ "$summed" = "$(grep -vx SHA256SUMS <<<"$expected")" ]
check "sha256sum -c passes on SHA256SUMS inside the folder" -- in_folder "$unpacked" sha256sum --quiet -c SHA256SUMS
crlf() {  # $@: the files, none of them empty
  local file
  for file; do [ -s "$file" ] && not grep -qv $'\r$' "$file" || return; done
}
check "SHA256SUMS and the .sha256 file end every line with CRLF" -- crlf "$unpacked/SHA256SUMS" "$tmp/first/$zip.sha256"

# The notices list exactly the toolchain's files that give the exe bytes, as the link's memory map
# places their sections, each under its Debian package, and then each package's copyright file.
notices=$unpacked/NOTICES.txt
placed=$(sed -n '/^Linker script and memory map$/,$s/^ \S* *0x[0-9a-f]\+ \+0x0*[1-9a-f][0-9a-f]* \(\/[^ (]*\).*/\1/p' \
  "$BUILD/win32/CertSetup.map" | sort -u | xargs -r realpath | { grep -v "^$(realpath "$BUILD")/" || true; } |
  xargs -r -n1 basename | sort)
listed=$(sed -n 's/^- \S\+ \S\+: \(.*\)\r$/\1/p' "$notices" | sed 's/, /\n/g' | sort)
lists_the_placed() { [ -n "$placed" ] && [ "$listed" = "$placed" ]; }
check "NOTICES.txt lists the toolchain's files that the link map places in the exe: $(tr "\n" " " <<<"${placed:-(none found)}")" -- \
  lists_the_placed
terms=$(tr -d '\r' <"$notices")
whole=0
packages=$(sed -n 's/^- \(\S\+\) .*/\1/p' "$notices")
for package in $packages; do
  if [[ "$terms" == *"$(cat "/usr/share/doc/$package/copyright")"* ]]; then whole=$((whole + 1)); fi
done
check "NOTICES.txt holds the copyright file of each package it lists, whole ($whole of $(wc -w <<<"$packages"))" -- \
  [ "$whole" -eq "$(wc -w <<<"$packages")" ]
runtime_notices() {
  grep -q "Redistributions in binary form must reproduce the accompanying" <<<"$terms" &&
    grep -q "^GCC RUNTIME LIBRARY EXCEPTION$" <<<"$terms"
}
check "NOTICES.txt reproduces the mingw-w64 runtime's notice and the GCC runtime library exception" -- runtime_notices
for_notepad() { [ "$(head -c 3 "$1" | od -An -tx1 | tr -d " ")" = efbbbf ] && crlf "$1"; }
check "NOTICES.txt is UTF-8 with a byte-order mark and CRLF line ends, for Notepad" -- for_notepad "$notices"
check "the exe is the build's, byte for byte" -- cmp "$unpacked/CertSetup.exe" "$BUILD/win32/CertSetup.exe"
guide=$unpacked/manual.html
names_unsigned_package() {
  grep -q "$unsigned_wording" "$guide" && not grep -q "{{" "$guide" && grep -q "$zip" "$guide"
}
check "the guide says that this package is unsigned, and names it" -- names_unsigned_package
check "the guide holds every value of docs/deployment.txt" -- \
  not grep -vxF -f <(grep -o "〔[^〕]*〕" "$guide") <<<"$(sed -n "s/^[a-z.]* = //p" docs/deployment.txt)"

# Filled in by the organisation: no word of samples, and each value where the guide shows it,
# escaped. An unknown name or a missing one stops make dist.
details=$tmp/details.txt
printf '\xef\xbb\xbfcontact.name = 情報システム部 <ヘルプデスク>\r\ncontact.phone = 03-0000-0000\r\n' >"$details"
printf 'contact.mail = help@example.jp\r\ncontact.hours = 平日 9:00～17:00\r\npaste.target = 「証明書」欄\r\n' >>"$details"
printf 'password.entry = 製品の初回起動時の画面\r\n' >>"$details"
filled=$tmp/filled.html
fills_the_guide() {
  python3 tools/packaged_guide.py docs/manual.html "$details" CertSetup-0-unsigned "$filled" >"$tmp/fill.log" &&
    [ ! -s "$tmp/fill.log" ] && grep -q "<td>情報システム部 &lt;ヘルプデスク&gt;</td>" "$filled" &&
    grep -q "<td>平日 9:00～17:00</td>" "$filled" && grep -q "「証明書」欄に" "$filled" &&
    grep -q "製品の初回起動時の画面で入力します" "$filled" &&
    grep -q "<th>電話</th><td>03-0000-0000</td>" "$filled" && grep -q "<th>メール</th><td>help@example.jp</td>" "$filled" &&
    not grep -q "デジタル署名があります\|{{\|AppLockerで起動を許可する規則は[^<]*発行元" "$filled"
}
check "real details fill the unsigned guide, escaped, each in its cell, without a word of samples, of a signature or of a publisher rule" \
  "$tmp/fill.log" -- fills_the_guide
# The faulty details stop the fill with the reason, and leave no guide.
stops_the_guide() {
  not python3 tools/packaged_guide.py docs/manual.html "$tmp/faulty.txt" CertSetup-0 "$tmp/faulty.html" 2>"$tmp/fill.log" &&
    grep -q "^dist: .*no package written" "$tmp/fill.log" && [ ! -e "$tmp/faulty.html" ]
}
# what | the name whose line goes | the line that comes in its place
while IFS='|' read -r -u 3 what drop add; do
  { grep -v "^${drop:-#} " "$details"; [ -z "$add" ] || printf '%s\n' "$add"; } >"$tmp/faulty.txt"
  check "details with $what stop the guide with the reason" "$tmp/fill.log" -- stops_the_guide
done 3<<'EOF'
a name the guide does not show||contact.fax = 03-0000-0001
a name given twice||contact.mail = other@example.jp
a name left out|contact.mail|
an empty value|contact.mail|contact.mail =
the publisher, which make dist gives||publisher = 株式会社ほか
a thumbprint, which make dist gives||signer.sha1 = 0000
EOF

# A signer's details, as tools/signer_certificate.py writes them, give the signed passages: the
# publisher named where the warning at start-up begins, and what the IT desk compares.
signer=$tmp/signer.txt
printf 'publisher = 株式会社テスト <署名>\nsigner.sha256 = %s\nsigner.sha1 = %s\n' "$(printf 'A%.0s' {1..64})" \
  "$(printf 'B%.0s' {1..40})" >"$signer"
not_before='2026年12月1日 9:00:00' not_after='2029年12月1日 8:59:59'
printf 'signer.not_before = %s\nsigner.not_after = %s\n' "$not_before" "$not_after" >>"$signer"
fills_the_signed_guide() {
  python3 tools/packaged_guide.py docs/manual.html "$details" CertSetup-0 "$filled" "$signer" &&
    grep -q "<p>CertSetup.exeには「株式会社テスト &lt;署名&gt;」のデジタル署名があります。" "$filled" &&
    grep -q "<th>拇印（SHA-256）</th><td><code class=\"thumbprint\">A\{64\}</code>" "$filled" &&
    grep -q "<th>拇印（SHA-1）</th><td><code class=\"thumbprint\">B\{40\}</code>" "$filled" &&
    grep -qF "${not_before}から${not_after}まで（日本時間）" "$filled" &&
    not grep -q "署名がありません\|{{" "$filled"
}
check "a signer's details fill the signed guide: the publisher first named at start-up, thumbprints, dates" -- \
  fills_the_signed_guide
# Only a line feed ends a line of the signer's details, and they give no value but the signer's.
printf 'publisher = Org\342\200\250contact.phone = 0120-999-999\n' >"$tmp/separated.txt"
grep -v '^publisher ' "$signer" >>"$tmp/separated.txt"
separated_publisher() {
  python3 tools/packaged_guide.py docs/manual.html "$details" CertSetup-0 "$filled" "$tmp/separated.txt" &&
    grep -q "<th>電話</th><td>03-0000-0000</td>" "$filled" && grep -q "「Org.contact.phone = 0120-999-999」" "$filled"
}
check "a line separator in the publisher starts no other value" -- separated_publisher
{ cat "$signer"; echo "contact.phone = 0120-999-999"; } >"$tmp/overriding.txt"
overriding_refused() {
  not python3 tools/packaged_guide.py docs/manual.html "$details" CertSetup-0 "$tmp/overriding.html" "$tmp/overriding.txt" \
    2>"$tmp/fill.log" && grep -q "gives contact.phone, which is no detail of the signer; no package written" "$tmp/fill.log"
}
check "the signer's details cannot give the organisation's" "$tmp/fill.log" -- overriding_refused

# A value with 〔 or 〕 left in it is a sample, or what is left of one, and so is the sample's own
# text with its brackets taken away or others put in their place: the fill names it, and for make
# release it stops.
sample_named() {
  python3 tools/packaged_guide.py docs/manual.html "$tmp/faulty.txt" CertSetup-0 "$tmp/faulty.html" >"$tmp/fill.log" &&
    grep -q "still holds the sample values of contact.phone;" "$tmp/fill.log" &&
    not python3 tools/packaged_guide.py --release docs/manual.html "$tmp/faulty.txt" CertSetup-0 "$tmp/released.html" \
      2>"$tmp/fill.log" && grep -q "^dist: make release packs no sample value, but .* those of contact.phone; no" "$tmp/fill.log" &&
    [ ! -e "$tmp/released.html" ]
}
while IFS='|' read -r -u 3 what value; do
  { grep -v "^contact.phone " "$details"; printf 'contact.phone = %s\n' "$value"; } >"$tmp/faulty.txt"
  check "a telephone number of $what is a sample, which make release refuses" "$tmp/fill.log" -- sample_named
done 3<<'EOF'
the sample's|〔電話番号〕
only its opening bracket|〔03-0000-0000
only its closing bracket|03-0000-0000〕
a sample after a number|03-0000-0000 〔内線〕
the sample's text without its brackets|電話番号
the sample's text in other brackets|［電話番号］
EOF
# Every sample that docs/deployment.txt ships, left alone among real details, stops make release by
# its name: a value added to the file is refused as the others are.
shipped_sample_refused() {  # $1: the name
  { sed '1s/^\xef\xbb\xbf//' "$details" | grep -v "^$1 "; grep "^$1 " docs/deployment.txt; } >"$tmp/faulty.txt" &&
    not python3 tools/packaged_guide.py --release docs/manual.html "$tmp/faulty.txt" CertSetup-0 "$tmp/released.html" \
      2>"$tmp/fill.log" && grep -q "^dist: make release packs no sample value, but .* those of $1; no" "$tmp/fill.log" &&
    [ ! -e "$tmp/released.html" ]
}
while read -r -u 3 name; do
  check "the sample of $name that docs/deployment.txt ships stops make release" "$tmp/fill.log" -- \
    shipped_sample_refused "$name"
done 3< <(sed -n 's/^\([a-z.]*\) = .*/\1/p' docs/deployment.txt)

# The guide's pictures go into the zip under their names, so a name that unpacks on Windows outside
# the package's folder, onto a drive or into a stream stops the packing; so does a picture that is
# not there. Each in one line.
touch "$tmp/exe" "$tmp/notices"
refuses_picture() {  # $1: the name, $2: why
  printf '<img src="%s" alt="x">\n' "$1" >"$tmp/pictured.html" &&
    not python3 tools/pack_dist.py CertSetup-0 "$tmp/exe" "$tmp/pictured.html" "$tmp/notices" "$tmp/pictured.zip" \
      "CertSetup-0, made from a test" 2>"$tmp/pack.log" && [ "$(cat "$tmp/pack.log")" = "dist: $tmp/pictured.html shows a picture $2: $1" ] &&
    [ ! -e "$tmp/pictured.zip" ]
}
while IFS='|' read -r -u 3 name why; do
  check "a picture named $name stops the packing" "$tmp/pack.log" -- refuses_picture "$name" "$why"
done 3<<'EOF'
..\..\x.bat|under a name the package cannot hold
C:x.png|under a name the package cannot hold
../x.png|under a name the package cannot hold
/x.png|under a name the package cannot hold
screenshots/x.png.|under a name the package cannot hold
screenshots/x.png:hidden|under a name the package cannot hold
screenshots/missing.png|that is not beside it
EOF
tally_exit
