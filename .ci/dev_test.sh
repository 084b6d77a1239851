#!/usr/bin/env bash
# Checks the logic of ./dev that no build exercises: which Debian packages it asks for, and how
# it reads a benchmark report. Run by ctest (dev_script).
set -euo pipefail
source "$(dirname "$0")/../dev"
fail() { echo "dev_test: $*" >&2; exit 1; }

# Debian's npm only when no npm command is found.
[ "$(PATH=/nonexistent command_packages)" = npm ] || fail "no npm on PATH, but npm is not asked for"
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\n' >"$fake/npm"
chmod +x "$fake/npm"
[ -z "$(PATH=$fake command_packages)" ] || fail "an npm on PATH, but Debian's is asked for as well"

# A report with an errored benchmark fails and names it; a clean one passes.
cat >"$fake/bad.json" <<'JSON'
{"benchmarks": [
  {"name": "BM_Good", "run_type": "iteration", "real_time": 1.0},
  {"name": "BM_ParseSave", "run_type": "iteration", "error_occurred": true,
   "error_message": "broken fixture"}
]}
JSON
if out=$(bench_errors "$fake/bad.json" 2>&1); then fail "an errored benchmark passes"; fi
[ "$out" = "[dev] benchmark BM_ParseSave failed: broken fixture" ] || fail "unexpected report: $out"
printf '{"benchmarks": [{"name": "BM_Good", "real_time": 1.0}]}\n' >"$fake/good.json"
bench_errors "$fake/good.json" || fail "a clean report fails"
echo "dev_test: ok"
