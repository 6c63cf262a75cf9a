/*
 * Guards a list of listener pointers, which it does not own, with a mutex held only while the list
 * itself is touched.
 */
#include "common/notify/notify_listener_collection.h"

#include <algorithm>

namespace ZMedia {

NotifyListenerCollection::~NotifyListenerCollection() { remove_all_notify_listeners(); }

void NotifyListenerCollection::add_notify_listener(INotifyListener *listener) {
    if (!listener)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.push_back(listener);
}

void NotifyListenerCollection::remove_notify_listener(INotifyListener *listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void NotifyListenerCollection::remove_all_notify_listeners() {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.clear();
}

// The copy is made before the lock is released. A listener removed after that is still called in
// the running fan-out, so it must outlive it.
std::vector<INotifyListener *> NotifyListenerCollection::snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    return listeners_;
}

}  // namespace ZMedia
