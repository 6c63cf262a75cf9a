// InputStream: its side of a quality switch.
#include "common/log/base_log.h"
#include "common/model/stream_element.h"
#include "module/stream/connect_notifier.h"
#include "module/stream/input_stream.h"

namespace ZMedia {

bool InputStream::start_switch_quality(std::unique_ptr<SwitchQualityParams> params) {
    delete switch_params_.exchange(params.release());
    if (!at_end_.load())
        return true;
    // Ended meanwhile: whoever takes the parameters out reports the switch unreachable.
    std::unique_ptr<SwitchQualityParams> taken(switch_params_.exchange(nullptr));
    return !taken;
}

void InputStream::keep_switch_params(std::unique_ptr<SwitchQualityParams> params) {
    SwitchQualityParams *expected = nullptr;
    if (switch_params_.compare_exchange_strong(expected, params.get()))
        params.release();
}

bool InputStream::check_switch_position() {
    std::unique_ptr<SwitchQualityParams> params(switch_params_.exchange(nullptr));
    if (!params)
        return true;
    if (params->switch_position < 1 || last_key_position_ < params->switch_position) {
        keep_switch_params(std::move(params));
        return true;
    }
    // Answered false, the switch is over for this input: its parameters go.
    return !(switch_listener_ && switch_listener_->on_switch_quality_seamless_with_gop_unaligned_position_reached(
                                     this, element_->get_user_type(), element_->get_url_type(),
                                     static_cast<long>(params->switch_position), params->quality_serial));
}

void InputStream::drop_unreachable_switch() {
    std::unique_ptr<SwitchQualityParams> params(switch_params_.exchange(nullptr));
    if (!params || !switch_listener_)
        return;
    ZLOG(log_.load(), LOG_LEVEL_INFO, "switch position %lld not reached before the end",
         static_cast<long long>(params->switch_position));
    switch_listener_->on_switch_quality_position_unreachable(this, element_->get_user_type(),
                                                             element_->get_url_type(), params->quality_serial);
}

void InputStream::on_finish_quality_switch(const std::vector<QualitySplice> &splices,
                                           NotifyListenerCollection *listeners) {
    {
        // The demux task sends under this lock: no packet lands between the
        // pre-buffered ones and what it reads next.
        std::lock_guard<std::mutex> lock(queue_mutex_);
        for (const QualitySplice &splice : splices) {
            splice.pending->splice_into(splice.live);
            queues_by_index_[splice.stream_index] = splice.live;
            registered_queues_[splice.stream_index] = {splice.media_type, splice.live};
        }
        // Its reports of sent packets come from under this lock too.
        listeners_.store(listeners);
        // The demux task pauses itself only under this lock while pending: it
        // cannot pause after the resume below.
        pending_mode_.store(false);
    }
    if (notifier_)
        notifier_->set_notfiy_listener_colloection(listeners);
    runner_.resume();
}

}  // namespace ZMedia
