#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Kelvora,
# and provisions the ONNX Runtime library. Safe to run again: it skips what is there.
# With --tests it also installs the outside tools some tests read the exported
# files with; the program itself does not need them.
#
# Progress and errors go to stderr; stdout carries one line, the path of the
# runtime library (empty when it could not be provisioned outside CI: the
# program then builds and runs without face analysis). Every failure ends with
# one line "setup: <step>: <cause>" and a non-zero exit code.
set -euo pipefail

with_test_tools=false
case "${1:-}" in
  "") ;;
  --tests) with_test_tools=true ;;
  *) echo "setup: arguments: unknown option $1 (the only one is --tests)" >&2; exit 2 ;;
esac

# How long one network connection may take before it counts as unreachable
# (seconds); the whole step stays well within a minute.
net_timeout=20

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "setup: $1: $2" >&2
  exit 1
}
warn() { echo "setup: $1: $2" >&2; }

# The first line of a log that matches the pattern, trimmed; else the fallback.
first_line() {
  local line
  line=$(grep -m 1 -E "$2" "$1" 2>/dev/null || true)
  line="${line#"${line%%[![:space:]]*}"}"
  echo "${line:-$3}"
}

# ---- Debian packages ---------------------------------------------------------

packages=(
  cmake g++ ninja-build ccache pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libjpeg-dev zlib1g-dev liblcms2-2
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  # The system's certificate store, against which the network services verify
  # their server (Qt Network and its TLS library come with qt6-base-dev).
  ca-certificates
)
# PDF and JPEG readers for the tests that check exported files with other programs,
# and djpeg, the decoding floor the benchmarks compare with.
if $with_test_tools; then
  packages+=(qpdf poppler-utils libimage-exiftool-perl libjpeg-turbo-progs)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm may come with a Node.js of another origin; only ask Debian for it when absent.
command -v npm >/dev/null || missing+=(npm)

apt_options=(-o Acquire::Retries=0 -o "Acquire::http::Timeout=$net_timeout"
             -o "Acquire::https::Timeout=$net_timeout")

if ((${#missing[@]})); then
  step="Debian packages"
  if [ "$(id -u)" -eq 0 ]; then
    as_root=(env DEBIAN_FRONTEND=noninteractive)
  elif command -v sudo >/dev/null; then
    sudo true || fail "$step" "missing ${missing[*]}; sudo refused $(id -un): run as root 'apt-get update && apt-get install --no-install-recommends ${missing[*]}', then run this again"
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
  else
    fail "$step" "missing ${missing[*]}; not root and no sudo: run as root 'apt-get update && apt-get install --no-install-recommends ${missing[*]}', then run this again"
  fi
  echo "setup: installing ${missing[*]}" >&2

  # The registry is asked once; apt reports an unreachable mirror as a warning
  # and goes on with old lists, so its cause is kept for a failed install.
  update_log="$work/apt-update.log"
  update_cause=""
  update_code=0
  "${as_root[@]}" apt-get "${apt_options[@]}" update >"$update_log" 2>&1 || update_code=$?
  if grep -qE '^(W|E): (Failed to fetch|Some index files failed)' "$update_log"; then
    update_cause=$(first_line "$update_log" '^(W|E): Failed to fetch' "package lists not fetched")
    update_cause="cannot reach the Debian package registry: ${update_cause#[WE]: }"
  elif ((update_code)); then
    update_cause="apt-get update failed: $(first_line "$update_log" '^E:' "exit code $update_code")"
  fi

  # Debian's npm cannot be installed beside a Node.js from elsewhere (it
  # conflicts with that nodejs package): say what to install instead and go on
  # without it (only the runtime library needs npm).
  if [[ " ${missing[*]} " == *" npm "* ]] &&
     ! apt-get "${apt_options[@]}" install -s --no-install-recommends npm >"$work/npm-check.log" 2>&1; then
    node_origin=$(dpkg-query -W -f='${Version}' nodejs 2>/dev/null || true)
    if [ -n "$node_origin" ] && grep -qiE 'conflict|broken|unmet' "$work/npm-check.log"; then
      warn "$step" "npm is missing and Debian's npm conflicts with the installed nodejs $node_origin (not Debian's): install npm from the same source as that Node.js, or replace it with Debian's nodejs and npm"
      without_npm=()
      for p in "${missing[@]}"; do [ "$p" = npm ] || without_npm+=("$p"); done
      missing=("${without_npm[@]}")
    fi
  fi

  install_log="$work/apt-install.log"
  if ((${#missing[@]})) &&
     ! "${as_root[@]}" apt-get "${apt_options[@]}" install -y -q --no-install-recommends "${missing[@]}" 2>&1 |
       tee "$install_log" >&2; then
    [ -z "$update_cause" ] || fail "$step" "$update_cause"
    fail "$step" "apt-get install failed: $(first_line "$install_log" '^(E:|sudo:)' "see the messages above")"
  fi
  [ -z "$update_cause" ] || warn "$step" "installed from the old package lists ($update_cause)"
fi

# ---- ONNX Runtime ------------------------------------------------------------

# ONNX Runtime 1.20.1 (C API version 20) from the npm package, extracted by hand:
# the package's install script downloads from elsewhere and is never run.
ort_version=1.20.1
ort_tarball_sha1=a5ba0bd160aeccdb4b7d36fbc2f6a97bde1f7843
ort_lib_sha256=b7ccdd4204a273d0f2812958c7b074f3632d1de3ab91252a8791fe6da7046d19
ort_dir="${XDG_CACHE_HOME:-$HOME/.cache}/kelvora/onnxruntime-$ort_version"
ort_lib="$ort_dir/libonnxruntime.so.$ort_version"
ort_member="package/bin/napi-v3/linux/x64/libonnxruntime.so.$ort_version"

sha256_of() { sha256sum "$1" | cut -d' ' -f1; }

# Fetches the library into the cache. On failure prints the cause on stdout
# and returns non-zero.
fetch_runtime() {
  command -v npm >/dev/null || { echo "npm is not installed"; return 1; }
  local registry log="$work/npm-pack.log" code=0
  registry=$(npm config get registry 2>/dev/null || echo "the npm registry")
  mkdir -p "$work/pack"
  (cd "$work/pack" && timeout $((net_timeout * 2 + 5)) npm pack --fetch-retries=0 \
    --fetch-timeout=$((net_timeout * 1000)) "onnxruntime-node@$ort_version" >"$log" 2>&1) || code=$?
  if ((code)); then
    local reason
    reason=$(first_line "$log" 'reason:' "")
    [ -n "$reason" ] ||
      reason=$(grep -E '^npm (ERR!|error) ' "$log" | grep -vE '^npm (ERR!|error) (code|errno|syscall|A complete log) ' |
               head -n 1 || true)
    reason="${reason#npm ERR! }"
    reason="${reason#npm error }"
    reason="${reason#FetchError: }"
    if ((code == 124)); then
      echo "cannot reach the npm registry: $registry did not answer within $((net_timeout * 2 + 5)) s"
    elif grep -qE 'E(CONNREFUSED|NOTFOUND|AI_AGAIN|TIMEDOUT|CONNRESET|NETUNREACH|HOSTUNREACH)|ERR_SOCKET|network' "$log"; then
      echo "cannot reach the npm registry: $reason"
    else
      echo "npm pack onnxruntime-node@$ort_version failed: ${reason:-exit code $code}"
    fi
    return 1
  fi
  local tarball
  tarball=$(ls "$work/pack"/onnxruntime-node-*.tgz 2>/dev/null | head -n 1)
  [ -n "$tarball" ] || { echo "npm pack wrote no tarball"; return 1; }
  local actual
  actual=$(sha1sum "$tarball" | cut -d' ' -f1)
  [ "$actual" = "$ort_tarball_sha1" ] || { echo "onnxruntime-node tarball checksum mismatch ($actual)"; return 1; }
  tar -xzf "$tarball" -C "$work/pack" "$ort_member" 2>"$work/tar.log" ||
    { echo "cannot extract the library: $(first_line "$work/tar.log" '.' "tar failed")"; return 1; }
  actual=$(sha256_of "$work/pack/$ort_member")
  [ "$actual" = "$ort_lib_sha256" ] || { echo "library checksum mismatch ($actual)"; return 1; }
  # Written under a temporary name and renamed: a cut copy never takes the
  # cache's name.
  mkdir -p "$ort_dir" || { echo "cannot create $ort_dir"; return 1; }
  local partial="$ort_lib.partial.$$"
  if ! install -m 0644 "$work/pack/$ort_member" "$partial" 2>"$work/install.log" ||
     [ "$(sha256_of "$partial")" != "$ort_lib_sha256" ] || ! mv -f "$partial" "$ort_lib"; then
    rm -f "$partial"
    echo "cannot write $ort_lib: $(first_line "$work/install.log" '.' "copy incomplete")"
    return 1
  fi
}

step="ONNX Runtime"
if [ -f "$ort_lib" ] && [ "$(sha256_of "$ort_lib")" = "$ort_lib_sha256" ]; then
  echo "$ort_lib"
  exit 0
fi
if [ -e "$ort_lib" ]; then
  warn "$step" "the cached $ort_lib is damaged (checksum mismatch); fetching it again"
  rm -f "$ort_lib"
fi
if cause=$(fetch_runtime); then
  echo "$ort_lib"
  exit 0
fi
if [ "${CI:-}" = "true" ]; then
  fail "$step" "$cause"
fi
warn "$step" "$cause; building without it (face analysis will report the missing runtime)"
echo ""
