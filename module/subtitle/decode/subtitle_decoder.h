#pragma once

#include <mutex>
#include <string>

#include "common/log/logable.h"
#include "common/notify/notify_listener_collection.h"
#include "module/subtitle/decode/i_subtitle_decoder_operation.h"
#include "module/subtitle/input/i_subtitle_load_listener.h"

namespace ZMedia {

class ISubtitleDecoderListener;
class ISubtitleInputerOperation;

// Parses each downloaded subtitle file, on the download thread that reports
// it, and hands the cues to its listener as a pool. Reports 14006.
class SubtitleDecoder : public Logable,
                        public ISubtitleDecoderOperation,
                        public ISubtitleLoadListener,
                        public NotifyListenerCollection {
public:
    explicit SubtitleDecoder(BaseLog *log) : Logable(log) {}

    bool set_subtitle_inputer_operation(ISubtitleInputerOperation *inputer);
    bool set_subtitle_decoder_listener(ISubtitleDecoderListener *listener) override;
    // Listens to the inputer's loads from now on.
    bool start();
    // Stops listening; no load reaches the decoder after it returns.
    bool stop();

    void on_subtitle_load_complete(const std::string &name, const std::string &path) override;

private:
    ISubtitleInputerOperation *current_inputer();

    // Guards both pointers; held while a pool is handed over.
    std::mutex mutex_;
    ISubtitleInputerOperation *inputer_ = nullptr;
    ISubtitleDecoderListener *listener_ = nullptr;
};

}  // namespace ZMedia
