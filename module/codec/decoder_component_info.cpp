/*
 * Refills an info in place, so its address stays valid for the queue when the decoder type is set
 * later.
 */
#include "module/codec/decoder_component_info.h"

namespace ZMedia {

void DecoderComponentInfo::reset(JointIndex *key, const AVRational &time_base, int decoder_type) {
    JointIndex::reset(key->get_user_type(), key->get_url_type(), key->get_quality(), key->get_stream_id(),
                      key->get_stream_index(), key->get_media_type());
    time_base_ = time_base;
    decoder_type_ = decoder_type;
}

}  // namespace ZMedia
