#!/usr/bin/env bash
# A longer mutated-media run than CI's: RUNS seeds per fixture from FIRST
# (default 500 from 1000) through the AddressSanitizer+UBSan build, each
# run's damage and end reason printed. FILTER picks fixtures (gtest filter).
#   bash scripts/mutate_media.sh [RUNS] [FIRST]
set -euo pipefail
. "$(dirname "$0")/common.sh"
RUNS=${1:-500}
FIRST=${2:-1000}
bash "$ZM_ROOT/scripts/build.sh" asan
ZM_MUTATION_RUNS=$RUNS ZM_MUTATION_FIRST_SEED=$FIRST ZM_MUTATION_VERBOSE=1 \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    setarch "$(uname -m)" -R "$ZM_ROOT/build/asan/tests/cpp/media_mutation/media_mutation_test" \
    --gtest_filter="${FILTER:-*}"
