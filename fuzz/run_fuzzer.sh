#!/usr/bin/env bash
# run_fuzzer.sh FUZZER CORPUS SECONDS: fuzzes a scratch copy of the corpus for SECONDS, so the
# committed seeds stay as they are; any finding fails the run.
set -euo pipefail
fuzzer=$1
corpus=$2
seconds=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$corpus/." "$scratch/" 2>/dev/null || true
cd "$scratch"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$scratch/" "$scratch" 2>&1 | tail -n 12
