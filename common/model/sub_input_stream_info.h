#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "common/log/logable.h"
#include "common/model/joint_index.h"
#include "common/model/stream_element.h"

namespace ZMedia {

// A demuxed elementary stream: its key, codec parameters, time base and
// whole frames per second.
class SubInputStreamInfo : public JointIndex, public Logable {
public:
    explicit SubInputStreamInfo(BaseLog *log);
    SubInputStreamInfo(const SubInputStreamInfo &) = delete;
    SubInputStreamInfo &operator=(const SubInputStreamInfo &) = delete;
    ~SubInputStreamInfo() override;

    // Fills the record from an opened stream of the element's input.
    void reset(AVStream *stream, StreamElement *element);
    void copy_from(SubInputStreamInfo *other);

    AVCodecParameters *get_codec_parameters() const { return codec_parameters_; }
    AVRational *get_time_base() { return &time_base_; }
    int get_avg_fps() const { return avg_fps_; }

private:
    AVCodecParameters *codec_parameters_;
    AVRational time_base_ {0, 1};
    int avg_fps_ = 0;
};

}  // namespace ZMedia
