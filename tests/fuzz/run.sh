#!/bin/sh
# Runs one fuzz target for a bounded time: run.sh BUILD_DIR TARGET SECONDS
# New inputs go to BUILD_DIR/fuzz-corpus/TARGET (the committed seeds under tests/fuzz/corpus are
# only read); a crash, a sanitizer report or a time-out leaves its input in BUILD_DIR/fuzz-findings
# and fails the run.
set -e
build=$1
target=$2
seconds=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/fuzz-corpus/$target" "$build/fuzz-findings"
exec "$build/fuzz_$target" \
  -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -malloc_limit_mb=3072 -max_len=4096 \
  -detect_leaks=0 -print_final_stats=1 \
  -artifact_prefix="$build/fuzz-findings/$target-" \
  "$build/fuzz-corpus/$target" "$here/corpus/$target"
