#!/usr/bin/env bash
# Installs what building, running and testing need, once; later runs only check.
set -euo pipefail

packages=(
  make cmake git python3 openssl ca-certificates python3-asn1crypto python3-cryptography
  g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32:i386 wine64
  xvfb xauth imagemagick fonts-ipafont-gothic locales
  googletest clang libclang-rt-14-dev clang-format shellcheck
  osslsigncode softhsm2 libengine-pkcs11-openssl unzip x11-utils
  chromium python3-websocket poppler-utils
)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Wine takes its ANSI code page (932) from this locale.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  echo "setup: generating the ja_JP.UTF-8 locale"
  as_root localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
fi
