#include "module/pretransformer/pre_transformer.h"

#include <cstring>

#include "common/log/base_log.h"

namespace ZMedia {

PreTransformer::PreTransformer(BaseLog *log) : Logable(log) {}

PreTransformer::~PreTransformer() {
    stop_transform();
}

void PreTransformer::push_audio_transform_processor(AudioProcessor *processor) {
    std::lock_guard<std::mutex> lock(processor_mutex_);
    processors_.emplace_back(processor);
}

bool PreTransformer::start_transform(int cache, int) {
    if (!decoder_) {
        return true;
    }
    for (int i = 0; i < decoder_->get_decode_component_info_count(); i++) {
        DecoderComponentInfo *stream = decoder_->get_decoder_component_info(i);
        if (!stream) {
            continue;
        }
        if (stream->get_media_type() != AVMEDIA_TYPE_AUDIO) {
            ZLOG(log_, LOG_LEVEL_DEBUG, "can't support media_type=%d", static_cast<int>(stream->get_media_type()));
            continue;
        }
        auto info = std::make_unique<AudioPreTransformComponentInfo>(log_, *stream);
        auto queue = std::make_unique<WrapperMultiQueue<AudioPreTransformFrameWrapper>>(log_, info.get(), nullptr,
                                                                                         cache);
        std::vector<std::unique_ptr<AudioProcessor>> chain;
        {
            std::lock_guard<std::mutex> lock(processor_mutex_);
            for (auto &p : processors_) {
                chain.emplace_back(p->clone());
            }
        }
        auto component = std::make_unique<AudioComponent>(log_, decoder_, stream, queue.get(), std::move(chain), this);
        component->update_params(params_);
        infos_.push_back(std::move(info));
        queues_.push_back(std::move(queue));
        components_.push_back(std::move(component));
    }
    return true;
}

bool PreTransformer::set_decoder_operation(IDecoderOperation *decoder, int cache, int) {
    stop_transform();
    decoder_ = decoder;
    return start_transform(cache);
}

void PreTransformer::update_audio_transform_params(AudioTransformParams *params) {
    params_ = params;
    for (auto &c : components_) {
        c->update_params(params);
    }
}

bool PreTransformer::start() {
    for (auto &c : components_) {
        c->start(seek_.serial, seek_.position_ms, seek_.accurate);
    }
    return true;
}

bool PreTransformer::pause() {
    for (auto &c : components_) {
        c->set_paused(true);
    }
    return true;
}

bool PreTransformer::resume() {
    for (auto &c : components_) {
        c->set_paused(false);
    }
    return true;
}

bool PreTransformer::seek(int serial, long position_ms, bool accurate) {
    for (auto &c : components_) {
        c->seek(serial, position_ms, accurate);
    }
    seek_ = SeekPoint{serial, position_ms, accurate};
    return true;
}

bool PreTransformer::switch_quality(long position_ms, int quality_serial, URLType url_type) {
    if (url_type != ZAUDIO_AND_VIDEO && url_type != ZAUDIO) {
        return true;
    }
    for (auto &c : components_) {
        c->switch_quality(position_ms, quality_serial);
    }
    return true;
}

bool PreTransformer::stop_transform() {
    for (auto &c : components_) {
        c->stop();
    }
    // Components first: they hold their queues.
    components_.clear();
    queues_.clear();
    infos_.clear();
    return true;
}

bool PreTransformer::stop() {
    stop_transform();
    seek_ = SeekPoint();
    return true;
}

bool PreTransformer::set_audio_transform_processor_enable(const char *name, bool enable) {
    std::lock_guard<std::mutex> lock(processor_mutex_);
    for (auto &p : processors_) {
        if (std::strcmp(p->name(), name) == 0) {
            p->set_enable(enable);
            for (auto &c : components_) {
                c->set_processor_enable(name, enable);
            }
            return true;
        }
    }
    return false;
}

bool PreTransformer::get_audio_transform_processor_enable(const char *name) {
    std::lock_guard<std::mutex> lock(processor_mutex_);
    for (auto &p : processors_) {
        if (std::strcmp(p->name(), name) == 0) {
            return p->is_enable();
        }
    }
    return false;
}

int PreTransformer::get_audio_tansformer_component_info_count() {
    return static_cast<int>(infos_.size());
}

AudioPreTransformComponentInfo *PreTransformer::get_audio_tansformer_component_info(int index) {
    if (index < 0 || index >= static_cast<int>(infos_.size())) {
        return nullptr;
    }
    return infos_[index].get();
}

int PreTransformer::find(const JointIndex *key) {
    if (!key) {
        return -1;
    }
    for (size_t i = 0; i < infos_.size(); i++) {
        if (infos_[i]->same_stream(*key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

WrapperReader<AudioPreTransformFrameWrapper> *PreTransformer::create_audio_frame_reader(const JointIndex *key) {
    int i = find(key);
    return i < 0 ? nullptr : queues_[i]->create_reader();
}

bool PreTransformer::recycle_audio_frame_reader(const JointIndex *key,
                                                WrapperReader<AudioPreTransformFrameWrapper> **reader) {
    int i = find(key);
    if (i < 0 || !reader) {
        return false;
    }
    queues_[i]->recycle_reader(*reader);
    *reader = nullptr;
    return true;
}

}  // namespace ZMedia
