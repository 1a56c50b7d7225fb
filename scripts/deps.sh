#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its tools need.
#
# Only the missing ones: when every package is installed already, nothing
# runs as root and neither root nor sudo is needed. Otherwise apt-get runs as
# root, through sudo for a user who has it; a user with neither gets the
# list of missing packages and the command that installs them.
set -euo pipefail
# The folder of this script, with no tool but bash (it may run before any is
# installed).
HERE="${BASH_SOURCE[0]%/*}"
[ "$HERE" != "${BASH_SOURCE[0]}" ] || HERE=.
. "$HERE/clang.sh"
PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev "clang-$CLANG_VERSION" "libclang-rt-$CLANG_VERSION-dev"
  xvfb xauth libx11-dev fonts-dejavu-core xdotool openbox x11-xserver-utils
  pulseaudio gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)

# One line per installed package (a package known to dpkg but removed, or
# one it has never heard of, has none).
declare -A INSTALLED=()
while read -r name state; do
  [ "$state" = installed ] && INSTALLED["$name"]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
MISSING=()
for p in "${PACKAGES[@]}"; do
  [ -n "${INSTALLED[$p]:-}" ] || MISSING+=("$p")
done
[ ${#MISSING[@]} -gt 0 ] || exit 0

# apt-get's environment goes through env: sudo hands on only what its policy
# lets through.
if [ "$(id -u)" -eq 0 ]; then
  AS_ROOT=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null 2>&1; then
  AS_ROOT=(sudo env DEBIAN_FRONTEND=noninteractive)
else
  echo "scripts/deps.sh: these Debian packages are missing: ${MISSING[*]}" >&2
  echo "Installing them needs root, and sudo is not installed. As root, run:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${MISSING[*]}" >&2
  exit 1
fi
echo "scripts/deps.sh: installing ${MISSING[*]}"
"${AS_ROOT[@]}" apt-get update -q
"${AS_ROOT[@]}" apt-get install -y -q --no-install-recommends "${MISSING[@]}"
