#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/log/logable.h"
#include "module/subtitle/parse/subtitle_parser.h"

namespace ZMedia {

// SubRip (.srt): blocks of lines split by empty (or blank-only) lines, each a
// number line, a "<time> --> <time>" line and text lines. A block without a
// valid time line makes no cue; a second time line in a block ends the cue
// before it.
class SubRipParser : public SubtitleParser, public Logable {
public:
    explicit SubRipParser(BaseLog *log) : Logable(log) {}

    bool read_cue_file(const std::string &path) override;
    void read_cues(std::istream &in) override;
    const std::vector<SubRipCue> &cue_items() const override { return cues_; }

private:
    enum class LineKind { NONE, NUMBER, TIME, TEXT };

    struct Block {
        LineKind last = LineKind::NONE;
        std::optional<std::string> time_line;
        int time_line_number = 0;
        std::vector<std::string> texts;
    };

    void add_line(Block &block, std::string line, int line_number);
    void finish(Block &block);

    std::string path_;
    std::vector<SubRipCue> cues_;
};

}  // namespace ZMedia
