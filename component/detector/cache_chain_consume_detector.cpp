/*
 * Merges the progress reports of two renders into one callback that carries both positions.
 * start() subscribes to the renders, on_notify stores the reported position and passes the pair
 * on, and stop() unsubscribes. The renders are not owned and must outlive the subscription.
 */
#include "component/detector/cache_chain_consume_detector.h"

#include "module/render/audio/audio_render.h"

namespace ZMedia {

CacheChainConsumeDetector::CacheChainConsumeDetector(BaseLog *log) : Logable(log) {}

CacheChainConsumeDetector::~CacheChainConsumeDetector() { stop(); }

void CacheChainConsumeDetector::start(NotifyListenerCollection *canvas_render, AudioRender *audio_render) {
    // Unsubscribes from the renders of an earlier start before their pointers are overwritten.
    stop();
    // Zeroed before subscribing, so that a report arriving straight away is not wiped out.
    video_position_ = 0;
    audio_position_ = 0;
    canvas_render_ = canvas_render;
    audio_render_ = audio_render;
    for (NotifyListenerCollection *render : {canvas_render_, audio_render_})
        if (render)
            render->add_notify_listener(this);
}

void CacheChainConsumeDetector::stop() {
    for (NotifyListenerCollection *render : {canvas_render_, audio_render_})
        if (render)
            render->remove_notify_listener(this);
    canvas_render_ = nullptr;
    audio_render_ = nullptr;
}

bool CacheChainConsumeDetector::add_cache_chain_consume_listener(ICacheChainConsumeListener *listener) {
    std::lock_guard<std::mutex> lock(listeners_mutex_);
    // A null listener is refused with false, just like a duplicate.
    return listener && listeners_.insert(listener).second;
}

bool CacheChainConsumeDetector::remove_cache_chain_consume_listener(ICacheChainConsumeListener *listener) {
    std::lock_guard<std::mutex> lock(listeners_mutex_);
    return listeners_.erase(listener) > 0;
}

void CacheChainConsumeDetector::on_notify(const std::string &, URLType, int, int, int, AVMediaType,
                                          NotifyType code, int, const NotifyArgs &args) {
    if (code == NOTIFY_VIDEO_RENDER_PROGRESS)
        video_position_ = args.get_int64(0);
    else if (code == NOTIFY_AUDIO_RENDER_PROGRESS)
        audio_position_ = args.get_int64(0);
    else
        return;
    std::lock_guard<std::mutex> lock(listeners_mutex_);
    // After video reports 2000 and audio 1980, listeners get (2000, 1980). A listener must not add
    // or remove listeners from this call: the mutex is held and not recursive.
    for (ICacheChainConsumeListener *listener : listeners_)
        listener->on_consume_progress_changed(video_position_, audio_position_);
}

}  // namespace ZMedia
