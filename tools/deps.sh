#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Does nothing when all are present;
# fails loudly when something is missing and cannot be installed.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libgc-dev zlib1g-dev libstb-dev libcurl4-openssl-dev libffi-dev libgtk-3-dev libsdl2-dev
  libedit-dev googletest libgtest-dev
  # the faces View draws text with: the glyph width table is measured from Liberation Sans
  fonts-liberation2
  # tests
  python3 xvfb xauth xdotool imagemagick openssl
  # packaging (dpkg-shlibdeps, file for CPack) and the man page test
  dpkg-dev file binutils man-db groff-base
  # benchmarks: the interpreters QUIRB is measured against
  lua5.4 perl tcl8.6 time
  python3-pyftpdlib python3-aiosmtpd python3-twisted
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps.sh: installing ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "deps.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q || { echo "deps.sh: apt-get update failed" >&2; exit 1; }
if ! $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "deps.sh: could not install: ${missing[*]}" >&2
  exit 1
fi
