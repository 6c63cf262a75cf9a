// CPU seconds to decode and pre-transform (16-bit conversion, then tempo) one
// minute of 48 kHz stereo at speed 1.0 and 2.0, against Debian's ffmpeg CLI
// decoding the same file through aformat and atempo in the same run.
//
//   zm_pretransform_bench [file]      default: the one-minute fixture

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "capture_log.h"
#include "common/transform/audio_transform_params.h"
#include "file_frame_feeder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/pretransformer/sampling_audio_pre_transform_processor.h"
#include "module/pretransformer/sound_touch_audio_pre_transform_processor.h"
#include "test_audio_decoder.h"

using namespace ZMedia;
using namespace ZMedia::test;

namespace {

double cpu_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Decodes and pre-transforms the whole file; returns the samples that came out.
long ours(const std::string &file, float speed) {
    CaptureLog log("", BaseLog::LOG_LEVEL_ERROR);
    TestAudioDecoder decoder(&log);
    AudioTransformParams params(&log, AV_SAMPLE_FMT_S16, speed);
    PreTransformer pre(&log);
    pre.push_audio_transform_processor(new SamplingAudioPreTransformProcessor(&log, 0, 0));
    pre.push_audio_transform_processor(new SoundTouchAudioPreTransformProcessor(&log));
    FileFrameFeeder feeder(&decoder, file);
    pre.set_decoder_operation(&decoder, 32);
    pre.update_audio_transform_params(&params);
    pre.start();
    auto *key = pre.get_audio_tansformer_component_info(0);
    auto *reader = pre.create_audio_frame_reader(key);
    feeder.start();
    long samples = 0;
    while (true) {
        AudioPreTransformFrameWrapper *b = reader->read(1000);
        if (!b) {
            break;
        }
        bool end = b->wrapper_flag() == WRAPPER_FLAG_END;
        if (b->wrapper_flag() == WRAPPER_FLAG_DATA) {
            samples += b->sample_count();
        }
        reader->recycle(b);
        if (end) {
            break;
        }
    }
    pre.recycle_audio_frame_reader(key, &reader);
    feeder.join();
    pre.stop();
    return samples;
}

// The CLI with its own libraries, single-threaded like one transform task.
bool cli(const std::string &file, float speed) {
    char filter[64];
    std::snprintf(filter, sizeof(filter), "aformat=sample_fmts=s16,atempo=%.1f", speed);
    pid_t pid = fork();
    if (pid == 0) {
        unsetenv("LD_LIBRARY_PATH");
        execl("/usr/bin/ffmpeg", "ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-threads", "1", "-i",
              file.c_str(), "-af", filter, "-f", "s16le", "-y", "/dev/null", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char **argv) {
    std::string file = argc > 1 ? argv[1] : std::string(ZM_FIXTURES_DIR) + "/bench_1min_48k.wav";
    std::printf("file %s\n", file.c_str());
    for (float speed : {1.0f, 2.0f}) {
        double before = cpu_seconds(RUSAGE_SELF);
        long samples = ours(file, speed);
        double mine = cpu_seconds(RUSAGE_SELF) - before;
        before = cpu_seconds(RUSAGE_CHILDREN);
        if (!cli(file, speed)) {
            std::fprintf(stderr, "ffmpeg CLI failed\n");
            return 1;
        }
        double theirs = cpu_seconds(RUSAGE_CHILDREN) - before;
        std::printf("speed %.1f: pre-transform %.3f s CPU (%ld samples out), ffmpeg CLI %.3f s CPU, ratio %.2f\n",
                    speed, mine, samples, theirs, theirs > 0 ? mine / theirs : 0.0);
    }
    return 0;
}
