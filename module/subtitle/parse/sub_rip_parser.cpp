#include "module/subtitle/parse/sub_rip_parser.h"

#include <algorithm>
#include <fstream>

#include "common/log/base_log.h"
#include "module/subtitle/parse/sub_rip_time.h"

namespace ZMedia {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

bool is_blank_line(const std::string &line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool is_number_line(const std::string &line) {
    size_t begin = line.find_first_not_of(" \t");
    size_t end = line.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    return std::all_of(line.begin() + begin, line.begin() + end + 1, [](char c) { return c >= '0' && c <= '9'; });
}

std::string join_texts(const std::vector<std::string> &texts) {
    std::string text;
    for (const std::string &line : texts) {
        if (!text.empty())
            text += ' ';
        text += line;
    }
    return text;
}

}  // namespace

bool SubRipParser::read_cue_file(const std::string &path) {
    path_ = path;
    cues_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        ZLOG(log_, LOG_LEVEL_ERROR, "subtitle file can't be opened path=%s", path.c_str());
        return false;
    }
    read_cues(in);
    return true;
}

void SubRipParser::read_cues(std::istream &in) {
    cues_.clear();
    Block block;
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        if (line_number++ == 0 && line.compare(0, UTF8_BOM.size(), UTF8_BOM) == 0)
            line.erase(0, UTF8_BOM.size());
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        add_line(block, std::move(line), line_number);
    }
    finish(block);
}

void SubRipParser::add_line(Block &block, std::string line, int line_number) {
    if (is_blank_line(line)) {
        finish(block);
        return;
    }
    if (is_sub_rip_time_line(line)) {
        if (block.time_line) {
            // The number of the next cue sits just above its time line.
            bool numbered = block.last == LineKind::TEXT && is_number_line(block.texts.back());
            if (numbered)
                block.texts.pop_back();
            finish(block);
        }
        block.time_line = std::move(line);
        block.time_line_number = line_number;
        block.last = LineKind::TIME;
        return;
    }
    if (block.last == LineKind::NONE) {
        block.last = LineKind::NUMBER;
        return;
    }
    block.texts.push_back(std::move(line));
    block.last = LineKind::TEXT;
}

void SubRipParser::finish(Block &block) {
    if (block.time_line) {
        auto times = parse_sub_rip_time_line(*block.time_line);
        if (!times) {
            ZLOG(log_, LOG_LEVEL_WARNING, "subtitle cue dropped, bad times line=%d", block.time_line_number);
        } else if (times->end < times->start) {
            ZLOG(log_, LOG_LEVEL_WARNING, "subtitle cue dropped, ends before it starts line=%d",
                 block.time_line_number);
        } else {
            cues_.push_back(SubRipCue{times->start, times->end, join_texts(block.texts)});
        }
    }
    block = Block{};
}

}  // namespace ZMedia
