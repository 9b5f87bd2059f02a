#!/usr/bin/env bash
# Installs the Debian packages hexdrop builds and runs with. Idempotent: it only
# touches apt when a package is missing, and runs `apt-get update` only then.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # libraries
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libstb-dev libbullet-dev librecast-dev
  nlohmann-json3-dev libcli11-dev libglm-dev libcurl4-openssl-dev libsqlite3-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
  # tests, benchmarks and tools
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo)
else
  echo "install-deps: cannot install as $(id -un) without sudo; run as root:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
