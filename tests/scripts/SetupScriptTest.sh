#!/usr/bin/env bash
# scripts/setup.sh on a machine it cannot complete: every failure is one line
# naming the step and the cause, with the right exit code. Runs offline: the
# commands that look at the machine (dpkg-query, id, npm) are stand-ins on a
# PATH that holds nothing else, so sudo, apt and the network are never reached.
set -uo pipefail
setup="$1/scripts/setup.sh"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
check() {  # check <description> <condition...>
  local what="$1"
  shift
  if ! "$@"; then
    echo "FAILED: $what" >&2
    failures=$((failures + 1))
  fi
}

bin="$root/bin"
mkdir -p "$bin"
for tool in bash cat cut dirname env grep head install ls mkdir mktemp mv rm sha1sum sha256sum tar timeout; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
# Every package is installed except those listed in $MISSING_PACKAGES.
cat >"$bin/dpkg-query" <<'SH'
#!/bin/bash
for a in "$@"; do [[ " $MISSING_PACKAGES " == *" $a "* ]] && exit 1; done
echo -n "install ok installed"
SH
cat >"$bin/id" <<'SH'
#!/bin/bash
case "$1" in -u) echo "$FAKE_UID" ;; -un) echo ana ;; esac
SH
# An npm whose registry refuses connections, as npm 10 reports it.
cat >"$bin/npm" <<'SH'
#!/bin/bash
[ "$1" = config ] && { echo "http://127.0.0.1:9/"; exit 0; }
echo "npm error code ECONNREFUSED" >&2
echo "npm error FetchError: request to http://127.0.0.1:9/onnxruntime-node failed, reason: connect ECONNREFUSED 127.0.0.1:9" >&2
exit 1
SH
chmod +x "$bin"/dpkg-query "$bin"/id "$bin"/npm

run() {  # run <env assignments...> [-- <setup arguments...>]: setup's stdout, stderr and exit code into out, err, rc
  local vars=()
  while (($#)) && [ "$1" != -- ]; do vars+=("$1"); shift; done
  (($#)) && shift
  env -i PATH="$bin" HOME="$root/home" XDG_CACHE_HOME="$root/cache" FAKE_UID=0 MISSING_PACKAGES= "${vars[@]}" \
    bash "$setup" "$@" >"$root/out" 2>"$root/err"
  rc=$?
  out=$(cat "$root/out")
  err=$(cat "$root/err")
}
lines() { grep -c '' <<<"$1"; }

# Not root and no sudo: the missing packages and the command to run.
run FAKE_UID=1000 MISSING_PACKAGES="qt6-translations-l10n fonts-liberation2"
check "no sudo: exit code" test "$rc" -ne 0
check "no sudo: one line" test "$(lines "$err")" -eq 1
check "no sudo: names the step and the command" \
  grep -q "^setup: Debian packages: missing qt6-translations-l10n fonts-liberation2; not root and no sudo: .*apt-get install --no-install-recommends qt6-translations-l10n fonts-liberation2" <<<"$err"
check "no sudo: no library path" test -z "$out"

# The tests' outside tools are asked for only with --tests, after the build's
# packages; the program's own list is unchanged.
test_tools="qpdf poppler-utils libimage-exiftool-perl"
run FAKE_UID=1000 MISSING_PACKAGES="cmake $test_tools"
check "program: only the build's packages" \
  grep -q "^setup: Debian packages: missing cmake; not root and no sudo: .*apt-get install --no-install-recommends cmake'" <<<"$err"
run FAKE_UID=1000 MISSING_PACKAGES="cmake $test_tools" -- --tests
check "tests: exit code" test "$rc" -ne 0
check "tests: the outside tools too" \
  grep -q "^setup: Debian packages: missing cmake $test_tools; not root and no sudo: .*apt-get install --no-install-recommends cmake $test_tools'" <<<"$err"
run -- --test
check "unknown option: exit code" test "$rc" -ne 0
check "unknown option: one line naming it" test "$err" = "setup: arguments: unknown option --test (the only one is --tests)"

# A cut library in the cache and an unreachable npm registry.
lib="$root/cache/kelvora/onnxruntime-1.20.1/libonnxruntime.so.1.20.1"
mkdir -p "$(dirname "$lib")"
head -c 1000 /dev/zero >"$lib"
run
check "no registry: builds on without the runtime" test "$rc" -eq 0
check "no registry: empty library path" test -z "$out"
check "no registry: the damaged copy is dropped" test ! -e "$lib"
check "no registry: the damaged copy is reported" grep -q "^setup: ONNX Runtime: the cached .* is damaged" <<<"$err"
check "no registry: the cause" grep -q "^setup: ONNX Runtime: cannot reach the npm registry: request to http://127.0.0.1:9/onnxruntime-node failed, reason: connect ECONNREFUSED 127.0.0.1:9; building without it" <<<"$err"

# Under CI the missing runtime is an error.
: >"$lib"
run CI=true
check "CI: exit code" test "$rc" -ne 0
check "CI: the cause is the last line" \
  grep -q "^setup: ONNX Runtime: cannot reach the npm registry: request to .* ECONNREFUSED 127.0.0.1:9$" <<<"$(tail -n 1 <<<"$err")"
check "CI: no library path" test -z "$out"

((failures == 0)) || { echo "--- last stderr:" >&2; echo "$err" >&2; exit 1; }
echo "all checks passed"
