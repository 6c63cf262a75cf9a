// Milliseconds from CanvasRender::stop() to its return, with the render
// thread playing (its frames drawn, the queue empty: it sleeps its longest
// pass between looks) and paused, against a bare thread that sleeps passes of the same
// length on a condition variable and is stopped by a flag and a join. Each
// round stops every side once, at a random moment of its pass; medians and
// their ratios are printed, and the worst round against the 50 ms a stop may
// take. A stop that waited out the pass would cost about half a pass more
// than the baseline.
//
//   zm_render_stop_bench [ROUNDS]      30 rounds unless told

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "bench/common/median.h"
#include "capture_log.h"
#include "frame_source.h"
#include "module/clock/sync_clock_manager.h"
#include "module/render/video/canvas_render.h"
#include "module/render/video/engine/gl_canvas_render_engine.h"
#include "module/render/video/video_sub_render2.h"

namespace {

using namespace ZMedia;
using Clock = std::chrono::steady_clock;

// The render thread's longest sleep between passes.
constexpr auto kPass = std::chrono::milliseconds(30);

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The baseline: passes of kPass on a condition variable, nothing else.
double stop_bare(std::chrono::milliseconds run_for) {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread([&] {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stop)
            wake.wait_for(lock, kPass);
    });
    std::this_thread::sleep_for(run_for);
    const auto start = Clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    wake.notify_all();
    thread.join();
    return ms_since(start);
}

// The render thread with no window, so a pass costs only its decisions:
// three frames drawn, then an empty queue.
double stop_render(std::chrono::milliseconds run_for, bool paused) {
    test::CaptureLog log(std::string(), BaseLog::LOG_LEVEL_ERROR);
    SyncClockManager clocks(&log);
    test::FrameSource source(&log, 8);
    test::RecordingNode node;
    CanvasRender canvas(new GLCanvasRenderEngine(nullptr, &log), &clocks, false, &log);
    canvas.add_video_sub_render(VideoSubRenderFactory::create_video_sub_render(&clocks, &node, &log));
    canvas.set_video_decode_operation(&source);
    for (long position : {0L, 40L, 80L})
        source.push({1000, position});
    canvas.start();
    if (paused)
        canvas.pause();
    std::this_thread::sleep_for(run_for);
    const auto start = Clock::now();
    canvas.stop();
    return ms_since(start);
}

void print_ratio(const char *name, const std::vector<double> &ours, const std::vector<double> &base) {
    const double a = bench::median(ours), b = bench::median(base);
    double worst = 0;
    for (double v : ours)
        worst = std::max(worst, v);
    std::printf("%-26s median %7.3f ms  baseline %7.3f ms  ratio %5.2fx  worst %7.3f ms (goal 50 ms)\n", name, a, b,
                b > 0 ? a / b : 0.0, worst);
}

}  // namespace

int main(int argc, char **argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
    std::printf("%d rounds, passes of %lld ms, stopped at a random moment of a pass\n", rounds,
                static_cast<long long>(kPass.count()));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> moment(60, 60 + static_cast<int>(kPass.count()));
    std::vector<double> bare, playing, paused;
    for (int r = 0; r < rounds; ++r) {
        const std::chrono::milliseconds run_for(moment(random));
        bare.push_back(stop_bare(run_for));
        playing.push_back(stop_render(run_for, false));
        paused.push_back(stop_render(run_for, true));
    }
    print_ratio("render thread, playing", playing, bare);
    print_ratio("render thread, paused", paused, bare);
    return 0;
}
