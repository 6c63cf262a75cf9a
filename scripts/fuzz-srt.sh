#!/usr/bin/env bash
# fuzz-srt.sh [--seconds N | --runs N]: builds the SubRip parser fuzz target
# with clang (libFuzzer, ASan+UBSan) and runs it over the kept corpus and the
# parser table's texts; 1,000,000 inputs unless told otherwise. A crash leaves
# its input in build/fuzz/crashers/ (copy it to fuzz/srt_parser/crashers/ once
# fixed, so the normal tests replay it).
set -euo pipefail
. "$(dirname "$0")/common.sh"
limit=(-runs=1000000)
case "${1:-}" in
    --seconds) limit=(-max_total_time="$2") ;;
    --runs) limit=(-runs="$2") ;;
    "") ;;
    *) echo "fuzz-srt: unknown option $1" >&2; exit 2 ;;
esac
out="$ZM_ROOT/build/fuzz"
mkdir -p "$out/seeds" "$out/corpus" "$out/crashers"
src=(fuzz/srt_parser/srt_parser_fuzz.cpp fuzz/srt_parser/srt_invariants.cpp
     module/subtitle/parse/sub_rip_parser.cpp module/subtitle/parse/sub_rip_time.cpp
     module/subtitle/decode/subtitle_frame_wrapper.cpp module/subtitle/decode/subtitle_frame_wrapper_pool.cpp
     common/log/base_log.cpp common/utils/random_utils.cpp common/utils/time_utils.cpp)
cd "$ZM_ROOT"
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$ZM_ROOT" -Ifuzz/srt_parser "${src[@]}" -o "$out/srt_parser"
c++ -std=c++17 -I"$ZM_ROOT" fuzz/srt_parser/write_seeds.cpp -o "$out/write_seeds"
"$out/write_seeds" "$out/seeds"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    setarch "$(uname -m)" -R "$out/srt_parser" "${limit[@]}" -max_len=4096 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$out/crashers/" \
    "$out/corpus" fuzz/srt_parser/corpus "$out/seeds"
