// Time to first frame of the C++ host player: the play call until 10002,
// drawing into an X window of the given size. One unreported play first, so
// that GL and the decoders are loaded as in a process that played before.
//   zm_first_frame_bench FILE [ROUNDS] [WIDTH HEIGHT]
// Prints one line per round: the milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "recording_player.h"
#include "x_test_window.h"

using namespace ZMedia;
using namespace ZMedia::test;
using Clock = std::chrono::steady_clock;

namespace {

double first_frame_ms(const std::string &file, int width, int height) {
    XTestWindow window(width, height);
    if (!window.ok())
        return -1;
    RecordingPlayer player;
    player.init();
    player.set_surface_id(window.surface_id());
    player.synch_render_view_size(width, height);
    auto start = Clock::now();
    player.play(file);
    if (!player.wait_event(NOTIFY_FIRST_FRAME_RENDERED))
        return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zm_first_frame_bench FILE [ROUNDS] [WIDTH HEIGHT]\n");
        return 2;
    }
    const std::string file = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const int width = argc > 4 ? std::atoi(argv[3]) : 640;
    const int height = argc > 4 ? std::atoi(argv[4]) : 360;
    if (first_frame_ms(file, width, height) < 0) {
        std::fprintf(stderr, "no first frame\n");
        return 1;
    }
    for (int round = 0; round < rounds; ++round)
        std::printf("%.3f\n", first_frame_ms(file, width, height));
    return 0;
}
