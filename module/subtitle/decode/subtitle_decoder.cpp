/*
 * Turns a loaded subtitle file into a pool of cues and passes it on. start() registers the decoder
 * with the inputer, whose callback then parses the file, reports the result and hands the pool to
 * the listener. The inputer has to be set before start(), which otherwise registers nothing yet
 * still returns true, and has to outlive the calls made on it outside the mutex.
 */
#include "module/subtitle/decode/subtitle_decoder.h"

#include <memory>
#include <vector>

#include "common/log/base_log.h"
#include "common/notify/notify_keys.h"
#include "module/subtitle/decode/i_subtitle_decoder_listener.h"
#include "module/subtitle/decode/subtitle_frame_wrapper_pool.h"
#include "module/subtitle/input/i_subtitle_inputer_operation.h"
#include "module/subtitle/parse/sub_rip_parser.h"

namespace ZMedia {

bool SubtitleDecoder::set_subtitle_inputer_operation(ISubtitleInputerOperation *inputer) {
    std::lock_guard<std::mutex> lock(mutex_);
    inputer_ = inputer;
    return true;
}

bool SubtitleDecoder::set_subtitle_decoder_listener(ISubtitleDecoderListener *listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = listener;
    return true;
}

// The inputer calls back under its own mutex, which it may hold while it
// waits for ours: it is called with ours released.
bool SubtitleDecoder::start() {
    if (ISubtitleInputerOperation *inputer = current_inputer())
        inputer->add_subtitle_load_listener(this);
    return true;
}

bool SubtitleDecoder::stop() {
    // Unregisters from the inputer set now, so it must still be the one start() registered with.
    if (ISubtitleInputerOperation *inputer = current_inputer())
        inputer->remove_subtitle_load_listener(this);
    return true;
}

ISubtitleInputerOperation *SubtitleDecoder::current_inputer() {
    std::lock_guard<std::mutex> lock(mutex_);
    return inputer_;
}

void SubtitleDecoder::on_subtitle_load_complete(const std::string &name, const std::string &path) {
    SubRipParser parser(log_);
    if (!parser.read_cue_file(path)) {
        notify_listeners(NotifyKeys::global(), NOTIFY_SUBTITLE_DECODE_RESULT, 2, name.c_str(), 0);
        return;
    }
    notify_listeners(NotifyKeys::global(), NOTIFY_SUBTITLE_DECODE_RESULT, 2, name.c_str(), 1);
    const std::vector<SubRipCue> &cues = parser.cue_items();
    ZLOG(log_, LOG_LEVEL_DEBUG, "subtitles size=%d", static_cast<int>(cues.size()));
    std::vector<std::unique_ptr<SubtitleFrameWrapper>> wrappers;
    wrappers.reserve(cues.size());
    for (size_t i = 0; i < cues.size(); ++i) {
        auto wrapper = std::make_unique<SubtitleFrameWrapper>(log_);
        // The index is provisional: the pool sorts the cues by start and numbers them again.
        wrapper->update(static_cast<unsigned long>(cues[i].start), static_cast<unsigned long>(cues[i].end),
                        static_cast<int>(i), cues[i].text);
        wrappers.push_back(std::move(wrapper));
    }
    auto pool = std::make_unique<SubtitleFrameWrapperPool>(name, std::move(wrappers), log_);
    // Locked only after the parse, so replacing the listener waits for a handover at most, not for
    // a whole file. Without a listener the pool is freed on return.
    std::lock_guard<std::mutex> lock(mutex_);
    if (listener_)
        listener_->on_subtitle_decode_complete(std::move(pool));
}

}  // namespace ZMedia
