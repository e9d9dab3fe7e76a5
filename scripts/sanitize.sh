#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ and runs every test there. Any finding fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
export KELVORA_SHARED_DATA="${KELVORA_SHARED_DATA:-$(cd .. && pwd)/shared/data}"
jobs="${KELVORA_JOBS:-$(nproc)}"
ort_lib=$(bash scripts/setup.sh)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build-sanitize "${generator[@]}" -DKELVORA_SANITIZE=ON -DKELVORA_BUILD_BENCH=OFF \
  -DKELVORA_ONNXRUNTIME_LIB="$ort_lib" >/dev/null
cmake --build build-sanitize --parallel "$jobs"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-sanitize
ctest --output-on-failure --parallel "$jobs" --timeout 1200
