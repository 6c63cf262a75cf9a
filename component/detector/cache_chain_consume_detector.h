#pragma once

#include <atomic>
#include <mutex>
#include <set>

#include "common/log/logable.h"
#include "common/notify/i_notify_listener.h"
#include "common/notify/notify_listener_collection.h"
#include "component/detector/i_cache_chain_consume_listener.h"

namespace ZMedia {

class AudioRender;

// Hands the video and audio render positions to its listeners whenever a
// render reports progress.
class CacheChainConsumeDetector : public INotifyListener, public Logable {
public:
    explicit CacheChainConsumeDetector(BaseLog *log);
    ~CacheChainConsumeDetector() override;
    CacheChainConsumeDetector(const CacheChainConsumeDetector &) = delete;
    CacheChainConsumeDetector &operator=(const CacheChainConsumeDetector &) = delete;

    // The canvas render is only listened to.
    void start(NotifyListenerCollection *canvas_render, AudioRender *audio_render);
    void stop();
    // False when already present.
    bool add_cache_chain_consume_listener(ICacheChainConsumeListener *listener);
    // True when it was present; waits for a call to it in flight.
    bool remove_cache_chain_consume_listener(ICacheChainConsumeListener *listener);

    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                   int stream_index, AVMediaType media_type, NotifyType code, int argc,
                   const NotifyArgs &args) override;

private:
    std::atomic<int64_t> video_position_{0};
    std::atomic<int64_t> audio_position_{0};
    NotifyListenerCollection *canvas_render_ = nullptr;
    NotifyListenerCollection *audio_render_ = nullptr;
    // Held while the listeners run, so that a removal waits for a running call.
    std::mutex listeners_mutex_;
    std::set<ICacheChainConsumeListener *> listeners_;
};

}  // namespace ZMedia
