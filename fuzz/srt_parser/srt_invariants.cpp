/*
 * Runs the SubRip parser on the given bytes and compares the cue pool's lookups with a plain scan
 * of the same cues. Each cue is checked and then copied into a numbered wrapper. The pool takes
 * the wrappers over, while the parser keeps the cues that serve as the reference. The checks stop
 * at the first failure and return its message. Input that gives no cues has no positions to look
 * up and passes once the sizes agree.
 */
#include "srt_invariants.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "module/subtitle/decode/subtitle_frame_wrapper_pool.h"
#include "module/subtitle/parse/sub_rip_parser.h"

namespace ZMedia {

namespace {

// The cue a scan of the file's cues gives: the latest start among those
// covering the position, the first in the file among equal starts.
const SubRipCue *scan(const std::vector<SubRipCue> &cues, uint64_t position) {
    const SubRipCue *best = nullptr;
    for (const SubRipCue &cue : cues) {
        // Both ends count as covered. The casts keep the values because negative times are
        // rejected before any scan. With cues 0-10, 5-8 and 5-9, position 6 gives the second: 5
        // beats 0, and the third does not start later.
        bool covers = static_cast<uint64_t>(cue.start) <= position && position <= static_cast<uint64_t>(cue.end);
        if (covers && (!best || cue.start > best->start))
            best = &cue;
    }
    return best;
}

// Compares times and text, not the cue's number, so two cues equal in all three count as the same
// answer. Two nulls agree: no cue covers the position.
bool same_cue(const SubRipCue *expected, const SubtitleFrameWrapper *found) {
    if (!expected || !found)
        return !expected && !found;
    return found->start_position() == static_cast<uint64_t>(expected->start) &&
           found->end_position() == static_cast<uint64_t>(expected->end) && found->text() == expected->text;
}

std::string describe(const char *what, uint64_t position, int prev) {
    std::ostringstream out;
    out << what << " at position " << position << " after cue " << prev;
    return out.str();
}

}  // namespace

std::string check_srt_invariants(const uint8_t *data, size_t size) {
    SubRipParser parser(nullptr);
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    parser.read_cues(in);
    const std::vector<SubRipCue> &cues = parser.cue_items();

    std::vector<std::unique_ptr<SubtitleFrameWrapper>> wrappers;
    for (size_t i = 0; i < cues.size(); ++i) {
        const SubRipCue &cue = cues[i];
        // Has to come before the scans, which cast these times to unsigned: a start of -1 would
        // become a huge position.
        if (cue.start < 0 || cue.end < cue.start)
            return "cue " + std::to_string(i) + " has bad times";
        if (cue.text.find_first_of("\r\n") != std::string::npos)
            return "cue " + std::to_string(i) + " holds a line break";
        auto wrapper = std::make_unique<SubtitleFrameWrapper>(nullptr);
        wrapper->update(cue.start, cue.end, static_cast<int>(i), cue.text);
        wrappers.push_back(std::move(wrapper));
    }
    SubtitleFrameWrapperPool pool("fuzz", std::move(wrappers), nullptr);
    if (pool.size() != cues.size())
        return "pool lost cues";
    for (size_t i = 0; i < pool.size(); ++i) {
        if (pool.at(i)->number() != static_cast<int>(i))
            return "cue " + std::to_string(i) + " misnumbered";
        if (i > 0 && pool.at(i - 1)->start_position() > pool.at(i)->start_position())
            return "pool out of start order at " + std::to_string(i);
    }

    // A start of 0 gives only 0 and 1, as -1 is no position. A boundary of INT64_MAX skips the +1,
    // which would overflow.
    std::vector<uint64_t> positions;
    for (const SubRipCue &cue : cues)
        for (int64_t boundary : {cue.start, cue.end})
            for (int64_t delta : {-1, 0, 1})
                if ((delta <= 0 || boundary < INT64_MAX) && boundary + delta >= 0)
                    positions.push_back(static_cast<uint64_t>(boundary + delta));
    std::sort(positions.begin(), positions.end());
    // unique drops only neighbouring duplicates, hence the sort before it.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    int n = static_cast<int>(pool.size());
    for (uint64_t position : positions) {
        const SubRipCue *expected = scan(cues, position);
        // The previous cue runs one past both ends of the pool: two cues give -1, 0, 1 and 2. The
        // work grows fast: 100 cues give up to 600 positions with 102 lookups each.
        for (int prev = -1; prev <= n; ++prev)
            if (!same_cue(expected, pool.find_subtitle_frame_wrapper(prev, position)))
                return describe("lookup differs from a scan", position, prev);
    }
    return "";
}

}  // namespace ZMedia
