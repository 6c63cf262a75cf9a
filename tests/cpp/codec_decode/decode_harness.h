#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

#include "common/notify/i_notify_listener.h"
#include "eventually.h"
#include "module/codec/decoder.h"

namespace ZMedia::test {

// Every notification the decoder raised, with its int values.
class RecordingListener : public INotifyListener {
public:
    struct Event {
        NotifyType code;
        AVMediaType media_type;
        std::vector<int64_t> values;
    };

    void on_notify(const std::string &, URLType, int, int, int, AVMediaType media_type, NotifyType code, int argc,
                   const NotifyArgs &args) override {
        Event event{code, media_type, {}};
        for (int i = 0; i < argc; ++i)
            event.values.push_back(args.get_int64(i));
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }

    // Of one media type, in the order raised, among the codes given.
    std::vector<Event> events(AVMediaType media_type, const std::vector<NotifyType> &codes) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Event> found;
        for (const Event &event : events_)
            if (event.media_type == media_type &&
                std::find(codes.begin(), codes.end(), event.code) != codes.end())
                found.push_back(event);
        return found;
    }

    std::vector<Event> events(NotifyType code) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Event> found;
        for (const Event &event : events_)
            if (event.code == code)
                found.push_back(event);
        return found;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

// What a consumer saw of one decoded frame.
struct SeenFrame {
    int serial;
    JointWrapperFlag flag;
    long position;
    int width;
    int height;
    int sample_rate;
    // The wrapper held the frame's unregistered SEI; whether it names x264,
    // and whether any was left in the frame.
    bool had_sei;
    bool sei_from_x264;
    bool sei_left_in_frame;
    int samples;
};

// Reads one decoded stream on its own thread, as a render would, until it
// has seen `ends` end markers or is stopped; returns every wrapper at once.
class FrameCollector {
public:
    // Runs on the collector's thread for every wrapper before it goes back.
    using Inspect = std::function<void(Decoder::FrameWrapper *)>;

    FrameCollector(Decoder &decoder, DecoderComponentInfo *info, int ends = 1, Inspect inspect = nullptr);
    ~FrameCollector();

    // Waits (bounded) for the collector to finish; false on time-out.
    bool wait(int timeout_ms = 20000);
    void stop();
    std::vector<SeenFrame> frames();
    std::vector<SeenFrame> data_frames();

private:
    void run(int ends);

    Decoder &decoder_;
    DecoderComponentInfo *info_;
    WrapperReader<Decoder::FrameWrapper> *reader_;
    Inspect inspect_;
    std::atomic<bool> stopped_{false};
    std::future<void> task_;
    std::mutex mutex_;
    std::vector<SeenFrame> frames_;
};

}  // namespace ZMedia::test
