#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh kelvora
exec ./build/bin/kelvora
