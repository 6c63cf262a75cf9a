#!/usr/bin/env bash
# Sets everything up and runs every test: the plain build, the
# AddressSanitizer+UBSan build, ThreadSanitizer on the concurrency tests, and
# the JS tests. Idempotent.
set -euo pipefail
. "$(dirname "$0")/common.sh"
bash "$ZM_ROOT/scripts/setup.sh"
bash "$ZM_ROOT/scripts/build_ffmpeg.sh"
. "$ZM_ROOT/scripts/xvfb.sh"

# Sanitizer runtimes need fixed address layouts on kernels with wide ASLR.
NORAND=(setarch "$(uname -m)" -R)
CTEST_ARGS=(--output-on-failure -j "$ZM_JOBS" --timeout 300)

echo "== plain build"
bash "$ZM_ROOT/scripts/build.sh" release
(cd "$ZM_ROOT/build/release" && ctest "${CTEST_ARGS[@]}")

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
bash "$ZM_ROOT/scripts/build.sh" asan
(cd "$ZM_ROOT/build/asan" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "${NORAND[@]}" ctest "${CTEST_ARGS[@]}")

echo "== ThreadSanitizer (concurrency tests)"
bash "$ZM_ROOT/scripts/build.sh" tsan
(cd "$ZM_ROOT/build/tsan" &&
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$ZM_ROOT/tests/tsan.supp" \
    "${NORAND[@]}" ctest "${CTEST_ARGS[@]}" -L concurrency)

echo "== SubRip parser fuzzing (60 s)"
bash "$ZM_ROOT/scripts/fuzz-srt.sh" --seconds 60

if compgen -G "$ZM_ROOT/tests/js/*.test.js" >/dev/null; then
    echo "== JS tests"
    ZM_FIXTURES=$(bash "$ZM_ROOT/scripts/make_fixtures.sh" | tail -n 1)
    export ZM_FIXTURES
    (cd "$ZM_ROOT" && node --test --test-force-exit tests/js/)
    echo "== JS tests on the AddressSanitizer+UBSan build"
    # Node itself is not instrumented: the runtime is preloaded into it. Short
    # allocation stacks let the suppression name node's own leaks only.
    (cd "$ZM_ROOT" && ZM_BUILD_DIR="$ZM_ROOT/build/asan" \
        LD_PRELOAD="$(gcc -print-file-name=libasan.so)" \
        ASAN_OPTIONS=detect_leaks=1:malloc_context_size=2 \
        LSAN_OPTIONS="suppressions=$ZM_ROOT/tests/js/lsan.supp" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "${NORAND[@]}" node --test --test-force-exit tests/js/)
fi
