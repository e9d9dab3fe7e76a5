#!/usr/bin/env bash
# Sets up the machine and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
ort_lib=$(bash scripts/setup.sh | tail -n 1)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DKELVORA_ONNXRUNTIME_LIB="$ort_lib" >/dev/null
cmake --build build --parallel "$(nproc)"
