#!/usr/bin/env bash
# Runs one fuzz target of a build configured with -DKELVORA_FUZZ=ON for a number
# of seconds: bash fuzz/run.sh BUILD_DIR TARGET [SECONDS]. The seed corpus comes
# from the shared data folder (KELVORA_SHARED_DATA, else ../shared/data beside
# the checkout) and, for the object lines, from fuzz/seeds/object_line; new
# inputs go to BUILD_DIR/fuzz-out/TARGET/corpus, crashes beside it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1" target="$2" seconds="${3:-60}"
data="${KELVORA_SHARED_DATA:-$(cd "$root/.." && pwd)/shared/data}"
case "$target" in
  fuzz_picture) seeds=("$data/photos") ;;
  fuzz_icc) seeds=("$data/icc" "$data/photos") ;;
  fuzz_object_line) seeds=("$root/fuzz/seeds/object_line") ;;
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac
out="$build/fuzz-out/$target"
mkdir -p "$out/corpus"
cd "$out"
exec "$build/bin/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=1048576 \
  -artifact_prefix="$out/" corpus "${seeds[@]}"
