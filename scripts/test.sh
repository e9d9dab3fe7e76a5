#!/usr/bin/env bash
# Installs what is missing (the tests' outside tools included), builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
export KELVORA_SHARED_DATA="${KELVORA_SHARED_DATA:-$(cd .. && pwd)/shared/data}"
bash scripts/build.sh --tests
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
