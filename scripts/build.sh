#!/usr/bin/env bash
# Sets up the machine and builds into build/: the targets named on the command
# line, or everything when none is named. A leading --tests also installs the
# outside tools the tests use.
set -euo pipefail
cd "$(dirname "$0")/.."
setup_options=()
[ "${1:-}" != --tests ] || { setup_options=(--tests); shift; }
# setup.sh prints its progress and errors on stderr and the runtime library's
# path (possibly empty) as its only line on stdout.
ort_lib=$(bash scripts/setup.sh "${setup_options[@]}")
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DKELVORA_ONNXRUNTIME_LIB="$ort_lib" >/dev/null
targets=()
(($#)) && targets=(--target "$@")
cmake --build build --parallel "$(nproc)" "${targets[@]}"
