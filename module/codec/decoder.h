#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "common/cache/wrapper_multi_queue.h"
#include "common/log/logable.h"
#include "common/model/url_type.h"
#include "common/notify/notify_listener_collection.h"
#include "common/sync/seek_target.h"
#include "module/codec/decoder_component_info.h"
#include "module/codec/i_decoder_component.h"
#include "module/codec/i_decoder_component_factory.h"
#include "module/codec/i_decoder_operation.h"

namespace ZMedia {

class IInputStreamCompositeOperation;

// Decodes every elementary stream of a composite: per stream one frame
// queue, one component from the factory and one info. Components report
// through this object's listener collection.
class Decoder : public IDecoderOperation, public NotifyListenerCollection, public Logable {
public:
    using FrameWrapper = CodecFrameWrapper<GL2DTexture>;
    using FrameQueue = WrapperMultiQueue<FrameWrapper>;

    // Takes ownership of the factory.
    Decoder(BaseLog *log, IDecoderComponentFactory *factory);
    ~Decoder() override;

    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    // Replaces whatever was decoded before with the composite's streams.
    bool set_input_stream_composite_operation(IInputStreamCompositeOperation *composite, DecodePriority priority,
                                              int video_cache, int audio_cache);
    // One frame queue of video_cache (video) or audio_cache (other) frames per stream.
    bool start_decode_input_stream(int video_cache, int audio_cache);
    // Seeks every component to the pending seek, then starts it.
    bool start();
    bool pause();
    bool resume();
    bool seek(int serial, long position_ms, bool accurate);
    // Stops and deletes every component, queue and info.
    bool stop();
    bool switch_quality(long position_ms, int quality_serial, URLType url_type);
    bool downgrade_quality();
    bool upgrade_quality();
    bool downgrade_decoder_component(IDecoderComponent *new_component, IDecoderComponent *old_component);
    // Deletes every component, queue and info; components end their own tasks.
    void clear();

    int get_decode_component_info_count() override;
    DecoderComponentInfo *get_decoder_component_info(int index) override;
    WrapperReader<FrameWrapper> *create_codec_frame_queue_reader(JointIndex *key) override;
    bool recycle_codec_frame_queue_reader(JointIndex *key, WrapperReader<FrameWrapper> **reader) override;

private:
    // Index of the stream whose key matches, or -1.
    int find_stream(JointIndex *key, bool compare_quality);

    std::mutex mutex_;
    IInputStreamCompositeOperation *composite_ = nullptr;
    // One index per decoded stream; each queue is keyed by the info of its index.
    std::vector<std::unique_ptr<IDecoderComponent>> components_;
    std::vector<std::unique_ptr<FrameQueue>> frame_queues_;
    std::vector<std::unique_ptr<DecoderComponentInfo>> infos_;
    DecodePriority priority_ = 0;
    // The last seek, for components started after it.
    SeekPoint pending_seek_;
    std::unique_ptr<IDecoderComponentFactory> factory_;
};

}  // namespace ZMedia
