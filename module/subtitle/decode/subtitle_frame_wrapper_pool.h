#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/log/logable.h"
#include "module/subtitle/decode/subtitle_frame_wrapper.h"

namespace ZMedia {

// The cues of one loaded subtitle, ordered by start (file order among equal
// starts) and numbered by that order. Not changed after it is built.
class SubtitleFrameWrapperPool : public Logable {
public:
    SubtitleFrameWrapperPool(const std::string &name, std::vector<std::unique_ptr<SubtitleFrameWrapper>> cues,
                             BaseLog *log);

    const std::string &get_name() const { return name_; }
    size_t size() const { return cues_.size(); }
    const SubtitleFrameWrapper *at(size_t index) const { return cues_[index].get(); }

    // The cue to show at a position: of the cues covering it the one that
    // starts last, the earlier in the file among equal starts; null when none
    // covers it. prev_number, the cue shown before (-1 for none), only
    // shortens the search.
    const SubtitleFrameWrapper *find_subtitle_frame_wrapper(int prev_number, unsigned long position_ms) const;

private:
    const SubtitleFrameWrapper *search(unsigned long position_ms) const;
    bool is_answer(int number, unsigned long position_ms) const;

    const std::string name_;
    std::vector<std::unique_ptr<SubtitleFrameWrapper>> cues_;
    // latest_end_[i]: the latest end among cues 0..i, which bounds the
    // backward scan for cues that started earlier but still run.
    std::vector<uint64_t> latest_end_;
};

}  // namespace ZMedia
