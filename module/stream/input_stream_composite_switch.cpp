// InputStreamComposite: seamless and immediate quality switches.
#include <chrono>
#include <thread>

#include "common/log/base_log.h"
#include "common/log/url_mask.h"
#include "common/model/media_model.h"
#include "common/model/stream_element.h"
#include "common/model/sub_input_stream_info.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia {

namespace {

// How often a waiting position callback looks whether its input is stopping.
constexpr auto SWITCH_LOCK_TRY = std::chrono::milliseconds(5);

}  // namespace

// Takes no lock. The caller holds serial_mutex_ or switch_mutex_: switches and close change the
// input list under both, so either one keeps it still.
int InputStreamComposite::playing_quality(const std::string &user_type, URLType url_type) {
    std::unique_ptr<InputStream> *slot = find_input_slot(user_type, url_type);
    return slot ? (*slot)->get_quality() : -1;
}

int InputStreamComposite::get_quality(const std::string &user_type, URLType url_type) {
    std::lock_guard<std::mutex> lock(serial_mutex_);
    return playing_quality(user_type, url_type);
}

// Matches user type, URL type and quality together. The loop does not stop at a match, so of
// several equal elements the last one wins. Null before a model is set or when nothing matches.
StreamElement *InputStreamComposite::find_element(const std::string &user_type, URLType url_type, int quality) {
    StreamElement *found = nullptr;
    if (media_model_)
        for (StreamElement *element : *media_model_->get_stream_elements())
            if (element->get_user_type() == user_type && element->get_url_type() == url_type &&
                element->get_quality() == quality)
                found = element;
    return found;
}

// Hands out the list entry rather than the input, so that a switch can work on the entry in place
// and the inputs keep their order, which seek depends on. The pointer holds only while the list is
// neither resized nor cleared, so keep the lock that protects it for as long as it is used.
std::unique_ptr<InputStream> *InputStreamComposite::find_input_slot(const std::string &user_type, URLType url_type) {
    for (auto &input : inputs_)
        if (input->get_user_type() == user_type && input->get_url_type() == url_type)
            return &input;
    return nullptr;
}

int64_t InputStreamComposite::get_start_time(const std::string &user_type, URLType url_type) {
    std::lock_guard<std::mutex> lock(serial_mutex_);
    std::unique_ptr<InputStream> *slot = find_input_slot(user_type, url_type);
    return slot ? (*slot)->get_start_time() : 0;
}

// Moves the material out of the list, so the caller owns it and no second callback can apply it.
// The serial is part of the match: when request 4 has cancelled request 3, a late callback still
// carrying 3 finds nothing and gets null. Call under the switch mutex.
std::unique_ptr<InputStreamComposite::Material> InputStreamComposite::take_pending(const std::string &user_type,
                                                                                 URLType url_type,
                                                                                 int quality_serial) {
    for (auto it = pending_switches_.begin(); it != pending_switches_.end(); ++it) {
        if ((*it)->get_user_type() == user_type && (*it)->get_url_type() == url_type &&
            (*it)->get_quality_serial() == quality_serial) {
            std::unique_ptr<Material> material = std::move(*it);
            pending_switches_.erase(it);
            return material;
        }
    }
    return nullptr;
}

// Drops the pending switches of this user type and URL type and leaves those of other streams
// alone, so a video request does not disturb a pending audio one. Call under the switch mutex.
void InputStreamComposite::cancel_pending(const std::string &user_type, URLType url_type) {
    int current_quality = playing_quality(user_type, url_type);
    for (auto it = pending_switches_.begin(); it != pending_switches_.end();) {
        if ((*it)->get_user_type() != user_type || (*it)->get_url_type() != url_type) {
            ++it;
            continue;
        }
        // Before the erase, because quality and serial are read from the material that the erase
        // destroys.
        notify_switch(NOTIFY_QUALITY_SWITCH_CANCELED, user_type, url_type, (*it)->get_quality(), 2, current_quality,
                      (*it)->get_quality_serial());
        ZLOG(log_.load(), LOG_LEVEL_DEBUG, "remove not complete switch quality material");
        it = pending_switches_.erase(it);
    }
}

// Drops them without a notification, unlike cancel_pending; close uses it when no input is left to
// switch.
void InputStreamComposite::stop_pending_switches() { pending_switches_.clear(); }

// Opens the new quality with the composite's own queues, so existing readers need not be created
// again. The caller holds the switch mutex throughout the open and must report the failure when
// this returns null.
std::unique_ptr<InputStreamComposite::Material> InputStreamComposite::start_material(
    StreamElement *target, const std::string &user_type, URLType url_type, int quality, long position,
    int quality_serial, int serial, int open_attempts, InputStreamOpenInterruptCallback *interrupt) {
    Material::Request request;
    request.element = target;
    request.user_type = user_type;
    request.url_type = url_type;
    request.quality = quality;
    request.switch_position = position;
    request.quality_serial = quality_serial;
    request.serial = serial;
    request.open_attempts = open_attempts;
    request.is_live = media_model_->is_live();
    request.switch_listener = this;
    // As in open, only live inputs get the reopen listener, through which a reconnect raises the
    // shared serial.
    request.reopen_listener = request.is_live ? this : nullptr;
    request.interrupt_callback = interrupt;
    request.ca_file = ca_file_;
    auto material = std::make_unique<Material>(log_.load());
    if (!material->start(request, queues_)) {
        ZLOG(log_.load(), LOG_LEVEL_ERROR, "switch quality failed url=%s open failed",
             mask_url(target->get_url()).c_str());
        return nullptr;
    }
    return material;
}

// The order of the checks decides what a refused request leaves behind. Without a playing input no
// id is used up and listeners get -1 for both quality and id. With an unknown target the id is
// used up, but an earlier pending switch survives. Asking for the quality already playing comes
// last: it cancels the pending switch and reports a start followed by a failure.
bool InputStreamComposite::begin_switch(const std::string &user_type, URLType url_type, int quality, long position,
                                        bool seamless, SwitchRequest &request) {
    BaseLog *log = log_.load();
    request.current_quality = playing_quality(user_type, url_type);
    if (request.current_quality == -1) {
        ZLOG(log, LOG_LEVEL_ERROR, "switch quality failed user type=%s, url type=%d no stream", user_type.c_str(),
             url_type);
        notify_switch(NOTIFY_QUALITY_SWITCH_FAILED, user_type, url_type, quality, 2, -1, -1);
        return false;
    }
    // Pre-increment, so the first request that finds a playing input gets id 1; the id then serves
    // as the quality serial.
    request.id = ++switch_counter_;
    request.target = find_element(user_type, url_type, quality);
    if (!request.target) {
        notify_switch(NOTIFY_QUALITY_SWITCH_FAILED, user_type, url_type, quality, 2, request.current_quality,
                      request.id);
        ZLOG(log, LOG_LEVEL_ERROR, "switch quality failed user type=%s, url type=%d quality=%d not exist",
             user_type.c_str(), url_type, quality);
        return false;
    }
    // Before an immediate one too: left pending, a seamless one would flip the
    // quality back at the next seek.
    cancel_pending(user_type, url_type);
    // The count tells listeners how many values are meant: a seamless start has a third one, 0,
    // while an immediate start passes it uncounted.
    notify_switch(NOTIFY_QUALITY_SWITCH_START, user_type, url_type, quality, seamless ? 3 : 2, request.current_quality,
                  request.id, 0);
    ZLOG(log, LOG_LEVEL_DEBUG, "switch quality start old-quality=%d new-quality=%d url-type=%d expect-swith-pos=%ld",
         request.current_quality, quality, url_type, position);
    // Both sides come from the same lookup, so equal pointers mean that the target is the element
    // already playing.
    if (request.target == find_element(user_type, url_type, request.current_quality)) {
        notify_switch(NOTIFY_QUALITY_SWITCH_FAILED, user_type, url_type, quality, 2, request.current_quality,
                      request.id);
        ZLOG(log, LOG_LEVEL_ERROR, "switch quality failed user type=%s, url type=%d quality=%d is equal current quality",
             user_type.c_str(), url_type, quality);
        return false;
    }
    return true;
}

bool InputStreamComposite::switch_quality_seamless_with_gop_unaligned(const std::string &user_type,
                                                                      URLType url_type, int quality, long position,
                                                                      int, int open_attempts,
                                                                      InputStreamOpenInterruptCallback *interrupt) {
    // Held from here until the material is in the pending list. The old input is armed before the
    // new one opens and may pass the position meanwhile; its callback then waits for this mutex
    // instead of looking for a material that is not there yet.
    std::lock_guard<std::mutex> lock(switch_mutex_);
    SwitchRequest request;
    if (!begin_switch(user_type, url_type, quality, position, true, request))
        return false;
    const int id = request.id;
    const int current_quality = request.current_quality;
    StreamElement *target = request.target;
    // A live input (or one of unknown length) never passes such a position.
    if (position < 1) {
        notify_switch(NOTIFY_QUALITY_SWITCH_FAILED, user_type, url_type, quality, 2, current_quality, id);
        ZLOG(log_.load(), LOG_LEVEL_ERROR, "switch quality failed position=%ld cannot be reached", position);
        return false;
    }
    bool reachable = true;
    {
        // Only for arming the inputs: the open below blocks, and reconnecting inputs need this
        // mutex in the meantime.
        std::lock_guard<std::mutex> inputs_lock(serial_mutex_);
        for (auto &input : inputs_) {
            if (input->get_user_type() != user_type || input->get_url_type() != url_type)
                continue;
            auto params = std::make_unique<SwitchQualityParams>();
            params->user_type = user_type;
            params->quality = quality;
            params->open_attempts = open_attempts;
            params->quality_serial = id;
            // The input compares it with its packets' positions.
            params->switch_position = position + input->get_start_time();
            // A plain &= does not short-circuit, so each matching input is armed even after one
            // has refused. With position 5000 and a start time of 1400, the input waits for 6400.
            reachable &= input->start_switch_quality(std::move(params));
        }
    }
    if (!reachable) {
        notify_switch(NOTIFY_QUALITY_SWITCH_FAILED, user_type, url_type, quality, 2, -1, id);
        ZLOG(log_.load(), LOG_LEVEL_ERROR, "switch quality failed: the input was read to its end");
        return false;
    }
    std::unique_ptr<Material> material = start_material(target, user_type, url_type, quality, position, id,
                                                        serial_.load(), open_attempts, interrupt);
    // The old input stays armed and keeps playing. When it reaches the position, take_pending
    // finds no material for this id and the callback returns false.
    if (!material) {
        notify_switch(NOTIFY_QUALITY_SWITCH_FAILED, user_type, url_type, quality, 2, current_quality, id);
        return false;
    }
    pending_switches_.push_back(std::move(material));
    return true;
}

// A plain lock could wait forever: close, seek or an immediate switch may hold the mutex while
// waiting for this very thread to end. So it tries, looks whether the input is stopping, sleeps 5
// ms and tries again. On false the lock is not held and the caller must leave without touching
// switch state.
bool InputStreamComposite::lock_switch_for(InputStream *input, std::unique_lock<std::mutex> &lock) {
    while (!lock.try_lock()) {
        if (input->is_stopping())
            return false;
        std::this_thread::sleep_for(SWITCH_LOCK_TRY);
    }
    return true;
}

// Runs on the old input's demux thread, with the position on the packets' timeline. True means
// that the new input has taken over; false means that nothing was replaced. The material is owned
// locally, so it is destroyed on return either way.
bool InputStreamComposite::on_switch_quality_seamless_with_gop_unaligned_position_reached(
    InputStream *input, const std::string &user_type, URLType url_type, long position, int quality_serial) {
    BaseLog *log = log_.load();
    ZLOG(log, LOG_LEVEL_DEBUG, "switch_quality_position_reached quality_serial=%d", quality_serial);
    std::unique_lock<std::mutex> lock(switch_mutex_, std::defer_lock);
    if (!lock_switch_for(input, lock))
        return false;
    std::unique_ptr<Material> material = take_pending(user_type, url_type, quality_serial);
    // The request was cancelled, or its new input failed to open; both were reported at that time,
    // so there is only a log line here.
    if (!material) {
        ZLOG(log, LOG_LEVEL_DEBUG, "switch quality complete failed");
        return false;
    }
    if (apply_quality(input, user_type, url_type, position, material.get(), true)) {
        ZLOG(log, LOG_LEVEL_DEBUG, "switch quality complete success");
        return true;
    }
    notify_switch(NOTIFY_QUALITY_SWITCH_FAILED, user_type, url_type, material->get_quality(), 2, -1, quality_serial);
    ZLOG(log, LOG_LEVEL_DEBUG, "switch quality complete failed");
    return false;
}

bool InputStreamComposite::on_switch_quality_seamless_with_gop_aligning_position_reached(
    InputStream *, std::string &, URLType, int, int, int, long, int) {
    // Nothing asks for a gop-aligned switch.
    return false;
}

// The pending switch can no longer happen, so its material is removed and destroyed and the
// failure reported. If it was already cancelled, nothing is found and no second notification goes
// out.
void InputStreamComposite::on_switch_quality_position_unreachable(InputStream *input, const std::string &user_type,
                                                                  URLType url_type, int quality_serial) {
    std::unique_lock<std::mutex> lock(switch_mutex_, std::defer_lock);
    if (!lock_switch_for(input, lock))
        return;
    if (std::unique_ptr<Material> material = take_pending(user_type, url_type, quality_serial))
        notify_switch(NOTIFY_QUALITY_SWITCH_FAILED, user_type, url_type, material->get_quality(), 2, -1,
                      quality_serial);
}

// The caller holds the switch mutex but not serial_mutex_, which is taken here just for the swap.
// That leaves the close and the notification outside it, so a listener may call get_quality
// without a deadlock.
bool InputStreamComposite::apply_quality(InputStream *old_input, const std::string &user_type, URLType url_type,
                                         long switch_position, Material *material, bool wait) {
    // Read before the swap, since the notification below is keyed by the quality being left, not
    // by the new one.
    int old_quality = old_input->get_quality();
    std::unique_ptr<InputStream> replaced;
    int64_t first_position;
    {
        std::lock_guard<std::mutex> lock(serial_mutex_);
        std::unique_ptr<InputStream> *slot = find_input_slot(user_type, url_type);
        if (!slot)
            return false;
        first_position = material->apply(*slot, replaced, this, wait);
        // A first position of -1 alone is no failure: once an input has been handed back in
        // replaced, the swap has happened and must be completed.
        if (first_position == -1 && !replaced)
            return false;
    }
    // On the old input's own thread when it passed the position: it ends its
    // loop right after, and is kept until the composite goes.
    replaced->close();
    retired_inputs_.push_back(std::move(replaced));
    notify_switch(NOTIFY_QUALITY_SWITCH_APPLIED, user_type, url_type, old_quality, 3, material->get_quality_serial(),
                  int64_t(switch_position), first_position);
    return true;
}

// Called by seek under the switch mutex, so that a pending switch takes effect at once instead of
// waiting for a position the seek may skip. The list itself is not changed inside the loop and is
// cleared at its end.
void InputStreamComposite::apply_pending_switches() {
    for (auto &material : pending_switches_) {
        InputStream *old_input = nullptr;
        {
            // Held for the lookup only. The pointer stays valid afterwards because the switch
            // mutex keeps other switches and close away, and the stop below must run without this
            // lock.
            std::lock_guard<std::mutex> lock(serial_mutex_);
            if (std::unique_ptr<InputStream> *slot = find_input_slot(material->get_user_type(), material->get_url_type()))
                old_input = slot->get();
        }
        if (!old_input) {
            notify_switch(NOTIFY_QUALITY_SWITCH_CANCELED, material->get_user_type(), material->get_url_type(),
                          material->get_quality(), 2, -1, material->get_quality_serial());
            continue;
        }
        old_input->stop();
        // The seek's new serial voids what the new input pre-buffered: no wait.
        apply_quality(old_input, material->get_user_type(), material->get_url_type(),
                      material->get_switch_position() + old_input->get_start_time(), material.get(), false);
    }
    pending_switches_.clear();
}

// Opens the new quality first and stops the old input only once that has succeeded, so a failed
// open leaves playback as it was. No position callback takes part: the swap is done here before
// returning.
bool InputStreamComposite::switch_quality_immediately(const std::string &user_type, URLType url_type, int quality,
                                                      int, int open_attempts, long position, int &switch_id,
                                                      int &serial, InputStreamOpenInterruptCallback *interrupt) {
    BaseLog *log = log_.load();
    std::lock_guard<std::mutex> lock(switch_mutex_);
    // Set before any check, so a refused request hands back the serial still in use.
    serial = serial_.load();
    SwitchRequest request;
    bool begun = begin_switch(user_type, url_type, quality, position, false, request);
    // -1 when the request found no playing stream.
    switch_id = request.id;
    if (!begun)
        return false;
    const int id = request.id;
    const int current_quality = request.current_quality;
    StreamElement *target = request.target;
    bool live = media_model_->is_live();
    // Live playback jumps to the present, so packets already queued are voided by a new serial:
    // 2003 becomes 2004. On demand the serial stays, and the new input starts from the given
    // position.
    int new_serial = live ? serial + 1 : serial;
    std::unique_ptr<Material> material = start_material(target, user_type, url_type, quality, live ? -1 : position,
                                                        id, new_serial, open_attempts, interrupt);
    if (!material) {
        notify_switch(NOTIFY_QUALITY_SWITCH_FAILED, user_type, url_type, quality, 2, current_quality, id);
        return false;
    }
    // Only switches change the input list, and this one holds the switch mutex.
    std::unique_ptr<InputStream> *slot = find_input_slot(user_type, url_type);
    if (!slot)
        return false;
    // Outside the list's lock: a reconnecting old input takes it before it ends.
    (*slot)->stop();
    (*slot)->close();
    // Declared outside the block, so the old input is destroyed on return, after serial_mutex_ has
    // been released.
    std::unique_ptr<InputStream> replaced;
    {
        std::lock_guard<std::mutex> inputs_lock(serial_mutex_);
        // Serial and swap change under one hold of the mutex, so a reconnect or a seek sees both
        // or neither.
        if (live) {
            serial_.store(new_serial);
            // The other inputs too, or the stages told of it drop their packets.
            for (auto &input : inputs_)
                input->raise_serial(new_serial);
        }
        ZLOG(log, LOG_LEVEL_DEBUG, "switch quality open new stream success");
        material->apply(*slot, replaced, this, false);
        ZLOG(log, LOG_LEVEL_DEBUG, "switch quality apply over");
    }
    serial = new_serial;
    return true;
}

}  // namespace ZMedia
