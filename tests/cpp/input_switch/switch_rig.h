#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture_log.h"
#include "common/model/media_model.h"
#include "drawn_index.h"
#include "module/stream/input_stream_composite.h"
#include "notify_recorder.h"

namespace ZMedia::test {

// One packet as the rig's reader took it; video packets with their drawn index.
struct SeenPacket {
    AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
    JointWrapperFlag flag = WRAPPER_FLAG_DATA;
    int serial = 0;
    int quality = 0;
    int quality_serial = 0;
    long position = 0;
    long duration = 0;
    int index = -1;
};

// One rendition of the model: its URL, backup URL and quality.
struct Rendition {
    Rendition(std::string url, int quality, std::string backup_url = "")
        : url(std::move(url)), quality(quality), backup_url(std::move(backup_url)) {}
    std::string url;
    int quality;
    std::string backup_url;
};

// A composite over a model of renditions of user type "main" (the first one
// selected), its queues read on a thread of the rig that decodes the video and
// records every packet. The reader can be held, so the input stays where the
// test wants it (a small pool stalls the demux thread).
class SwitchRig {
public:
    explicit SwitchRig(const std::vector<Rendition> &renditions, bool live = false, int pool = 40);
    ~SwitchRig();

    bool open();
    void hold();
    void release();
    // Waits (bounded) until `done` holds for what was read so far.
    bool wait_seen(const std::function<bool(const std::vector<SeenPacket> &)> &done, int timeout_ms = 20000);
    bool wait_video_at(long position, int timeout_ms = 20000);
    // Until an end marker of every stream was read.
    bool wait_ended(int timeout_ms = 20000);
    // Every data packet of that type (and of that quality serial or later, when given).
    std::vector<SeenPacket> seen(AVMediaType type, int from_quality_serial = -1) const;

    InputStreamComposite &composite() { return *composite_; }
    CaptureLog log{"", BaseLog::LOG_LEVEL_DEBUG};
    NotifyRecorder recorder;

private:
    void read_loop();

    int pool_ = 40;
    std::unique_ptr<MediaModel> model_;
    std::unique_ptr<InputStreamComposite> composite_;
    std::vector<std::pair<SubInputStreamInfo *, WrapperReader<PacketWrapper> *>> readers_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_.
    std::vector<SeenPacket> seen_;
    bool held_ = false;
    bool stop_ = false;
    std::thread reader_;
};

// The drawn sequence a render shows when it cuts the old quality at `real`
// ms: old frames before it, then the new quality from it on.
std::vector<int> drawn_through_join(const std::vector<SeenPacket> &video, int quality_serial, long real);

}  // namespace ZMedia::test
