/*
 * Keeps one codec parameter block for the record's whole life and refills it in place, from an
 * opened stream or from another record.
 */
#include "common/model/sub_input_stream_info.h"

#include <new>

namespace ZMedia {

SubInputStreamInfo::SubInputStreamInfo(BaseLog *log)
    : Logable(log), codec_parameters_(avcodec_parameters_alloc()) {
    // Throwing here lets the other methods use the block without a null check.
    if (!codec_parameters_)
        throw std::bad_alloc();
}

SubInputStreamInfo::~SubInputStreamInfo() { avcodec_parameters_free(&codec_parameters_); }

void SubInputStreamInfo::reset(AVStream *stream, StreamElement *element) {
    avcodec_parameters_copy(codec_parameters_, stream->codecpar);
    AVRational rate = stream->avg_frame_rate;
    // A zero denominator gives 0; otherwise the fraction is cut off, so 30000/1001 gives 29.
    avg_fps_ = rate.den == 0 ? 0 : static_cast<int>(static_cast<double>(rate.num) / rate.den);
    // The key takes its media type from the copied parameters, so the copy must come first.
    JointIndex::reset(element->get_user_type(), element->get_url_type(), element->get_quality(),
                      stream->id, stream->index, codec_parameters_->codec_type);
    time_base_ = stream->time_base;
}

void SubInputStreamInfo::copy_from(SubInputStreamInfo *other) {
    avcodec_parameters_copy(codec_parameters_, other->codec_parameters_);
    JointIndex::reset(other->user_type_, other->url_type_, other->quality_, other->stream_id_,
                      other->stream_index_, codec_parameters_->codec_type);
    time_base_ = other->time_base_;
    avg_fps_ = other->avg_fps_;
}

}  // namespace ZMedia
