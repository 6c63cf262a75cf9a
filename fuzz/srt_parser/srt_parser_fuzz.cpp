// libFuzzer entry: SubRip parsing and cue lookup on arbitrary bytes.
#include <cstdio>
#include <cstdlib>

#include "srt_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string broken = ZMedia::check_srt_invariants(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "srt invariant broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
