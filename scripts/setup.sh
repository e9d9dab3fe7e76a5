#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Kelvora,
# and provisions the ONNX Runtime library. Safe to run again: it skips what is there.
set -euo pipefail

packages=(
  cmake g++ ninja-build ccache pkg-config
  qt6-base-dev libgl-dev
  libjpeg-dev zlib1g-dev liblcms2-2
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm may come with a Node.js of another origin; only ask Debian for it when absent.
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ONNX Runtime 1.20.1 (C API version 20) from the npm package, extracted by hand:
# the package's install script downloads from elsewhere and is never run.
ort_version=1.20.1
ort_sha1=a5ba0bd160aeccdb4b7d36fbc2f6a97bde1f7843
ort_dir="${XDG_CACHE_HOME:-$HOME/.cache}/kelvora/onnxruntime-$ort_version"
ort_lib="$ort_dir/libonnxruntime.so.$ort_version"
if [ ! -f "$ort_lib" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && npm pack --silent "onnxruntime-node@$ort_version" >/dev/null)
  tarball=$(ls "$work"/onnxruntime-node-*.tgz)
  actual=$(sha1sum "$tarball" | cut -d' ' -f1)
  if [ "$actual" != "$ort_sha1" ]; then
    echo "onnxruntime-node tarball checksum mismatch ($actual)" >&2
    exit 1
  fi
  tar -xzf "$tarball" -C "$work" "package/bin/napi-v3/linux/x64/libonnxruntime.so.$ort_version"
  mkdir -p "$ort_dir"
  install -m 0644 "$work/package/bin/napi-v3/linux/x64/libonnxruntime.so.$ort_version" "$ort_lib"
fi
echo "$ort_lib"
