#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "common/cache/wrapper_multi_queue.h"
#include "common/log/logable.h"
#include "common/model/url_type.h"
#include "common/notify/notify_listener_collection.h"
#include "common/sync/seek_target.h"
#include "common/transform/audio_transform_params.h"
#include "module/codec/i_decoder_operation.h"
#include "module/pretransformer/audio_pre_transform_component_info.h"
#include "module/pretransformer/audio_pre_transform_frame_wrapper.h"
#include "module/pretransformer/i_audio_pre_transformer_operation.h"
#include "module/pretransformer/i_pre_transform_processor.h"
#include "module/pretransformer/pre_transform_component.h"

namespace ZMedia {

// Resamples and time-stretches every decoded audio stream on a task of its
// own into a block queue per stream.
class PreTransformer : public IAudioPreTransformerOperation, public NotifyListenerCollection, public Logable {
public:
    using AudioProcessor = IPreTransformProcessor<AudioPreTransformFrameWrapper, AudioTransformParams>;
    using AudioComponent = PreTransformComponent<AudioPreTransformFrameWrapper, AudioTransformParams>;

    explicit PreTransformer(BaseLog *log);
    ~PreTransformer() override;

    // Appends a step to the chain; owned. Every stream gets its own copy of it.
    void push_audio_transform_processor(AudioProcessor *processor);
    bool start_transform(int cache, int = 0);
    bool set_decoder_operation(IDecoderOperation *decoder, int cache, int = 0);
    void update_audio_transform_params(AudioTransformParams *params);
    bool start();
    bool pause();
    bool resume();
    bool seek(int serial, long position_ms, bool accurate);
    bool switch_quality(long position_ms, int quality_serial, URLType url_type);
    bool stop_transform();
    bool stop();
    bool set_audio_transform_processor_enable(const char *name, bool enable);
    bool get_audio_transform_processor_enable(const char *name);

    int get_audio_tansformer_component_info_count() override;
    AudioPreTransformComponentInfo *get_audio_tansformer_component_info(int index) override;
    WrapperReader<AudioPreTransformFrameWrapper> *create_audio_frame_reader(const JointIndex *key) override;
    bool recycle_audio_frame_reader(const JointIndex *key,
                                    WrapperReader<AudioPreTransformFrameWrapper> **reader) override;

private:
    int find(const JointIndex *key);

    // The last seek, for components started after it.
    SeekPoint seek_;
    IDecoderOperation *decoder_ = nullptr;
    AudioTransformParams *params_ = nullptr;
    std::vector<std::unique_ptr<WrapperMultiQueue<AudioPreTransformFrameWrapper>>> queues_;
    std::vector<std::unique_ptr<AudioPreTransformComponentInfo>> infos_;
    std::vector<std::unique_ptr<AudioComponent>> components_;
    // The chain as pushed; each stream runs clones of it.
    std::mutex processor_mutex_;
    std::vector<std::unique_ptr<AudioProcessor>> processors_;
};

}  // namespace ZMedia
