#pragma once

#include <cassert>
#include <mutex>
#include <string>
#include <vector>

#include "common/model/joint_index.h"
#include "common/notify/i_notify_listener.h"

namespace ZMedia {

// A module's listeners. Fan-outs call a copy of the list outside the mutex, so
// listeners may add, remove or notify from inside on_notify.
class NotifyListenerCollection {
public:
    NotifyListenerCollection() = default;
    NotifyListenerCollection(const NotifyListenerCollection &) = delete;
    NotifyListenerCollection &operator=(const NotifyListenerCollection &) = delete;
    virtual ~NotifyListenerCollection();

    // No duplicate check: a listener added twice hears every event twice.
    virtual void add_notify_listener(INotifyListener *listener);
    // Removes every occurrence.
    virtual void remove_notify_listener(INotifyListener *listener);
    void remove_all_notify_listeners();

    // argc is the count the code's table gives; it may be below the number of
    // values passed (the immediate form of 40010).
    template <typename... Vs>
    void notify_listeners(const std::string &user_type, URLType url_type, int quality,
                          int stream_id, int stream_index, AVMediaType media_type,
                          NotifyType code, int argc, const Vs &...values) {
        assert(argc >= 0 && argc <= static_cast<int>(sizeof...(Vs)));
        NotifyArgs args(values...);
        for (INotifyListener *listener : snapshot())
            listener->on_notify(user_type, url_type, quality, stream_id, stream_index, media_type,
                                code, argc, args);
    }

    // The same with the key given as one record (a stream's, or NotifyKeys').
    template <typename... Vs>
    void notify_listeners(const JointIndex &key, NotifyType code, int argc, const Vs &...values) {
        notify_listeners(key.get_user_type(), key.get_url_type(), key.get_quality(),
                         key.get_stream_id(), key.get_stream_index(), key.get_media_type(), code,
                         argc, values...);
    }

private:
    std::vector<INotifyListener *> snapshot();

    std::mutex mutex_;
    std::vector<INotifyListener *> listeners_;
};

}  // namespace ZMedia
