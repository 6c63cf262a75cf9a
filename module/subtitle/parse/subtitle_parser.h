#pragma once

#include <istream>
#include <string>
#include <vector>

#include "module/subtitle/parse/sub_rip_cue.h"

namespace ZMedia {

// Reads a subtitle file into cues in file order.
class SubtitleParser {
public:
    virtual ~SubtitleParser() = default;
    // False when the file cannot be opened (no cues then).
    virtual bool read_cue_file(const std::string &path) = 0;
    // The same on text already open.
    virtual void read_cues(std::istream &in) = 0;
    virtual const std::vector<SubRipCue> &cue_items() const = 0;
};

}  // namespace ZMedia
