/*
 * Finds the cue to show at a position among cues that may overlap. The constructor sorts them by
 * start and stores, for each index, the latest end up to there. A lookup first tries the caller's
 * previous cue, which is cheap during steady playback, then searches. Both ways give the same
 * answer: of the covering cues the one that started last, and on equal starts the one that came
 * first.
 */
#include "module/subtitle/decode/subtitle_frame_wrapper_pool.h"

#include <algorithm>

#include "common/log/base_log.h"

namespace ZMedia {

SubtitleFrameWrapperPool::SubtitleFrameWrapperPool(const std::string &name,
                                                   std::vector<std::unique_ptr<SubtitleFrameWrapper>> cues,
                                                   BaseLog *log)
    : Logable(log), name_(name), cues_(std::move(cues)) {
    // Nulls go first, as the sort and the loop dereference each entry.
    cues_.erase(std::remove(cues_.begin(), cues_.end(), nullptr), cues_.end());
    std::stable_sort(cues_.begin(), cues_.end(),
                     [](const auto &a, const auto &b) { return a->start_position() < b->start_position(); });
    latest_end_.reserve(cues_.size());
    uint64_t latest = 0;
    for (size_t i = 0; i < cues_.size(); ++i) {
        SubtitleFrameWrapper &cue = *cues_[i];
        // Makes the number equal the index again, which lets a caller's prev_number index cues_
        // directly.
        cue.update(cue.start_position(), cue.end_position(), static_cast<int>(i), cue.text());
        latest = std::max(latest, cue.end_position());
        latest_end_.push_back(latest);
    }
}

const SubtitleFrameWrapper *SubtitleFrameWrapperPool::find_subtitle_frame_wrapper(int prev_number,
                                                                                  unsigned long position_ms) const {
    ZLOG(log_, LOG_LEVEL_VERBOSE, "SubtitleFrameWrapperPool::find_subtitle_frame_wrapper 0 prev_number=%d",
         prev_number);
    if (prev_number >= 0 && static_cast<size_t>(prev_number) < cues_.size() && is_answer(prev_number, position_ms))
        return cues_[prev_number].get();
    return search(position_ms);
}

// The previous cue is still the answer when it covers the position, no later
// cue has started yet and no earlier cue shares its start.
bool SubtitleFrameWrapperPool::is_answer(int number, unsigned long position_ms) const {
    const SubtitleFrameWrapper &cue = *cues_[number];
    if (!cue.covers(position_ms))
        return false;
    size_t next = static_cast<size_t>(number) + 1;
    if (next < cues_.size() && cues_[next]->start_position() <= position_ms)
        return false;
    return number == 0 || cues_[number - 1]->start_position() < cue.start_position();
}

const SubtitleFrameWrapper *SubtitleFrameWrapperPool::search(unsigned long position_ms) const {
    // First cue starting after the position; every candidate lies before it.
    auto after = std::upper_bound(cues_.begin(), cues_.end(), position_ms,
                                  [](unsigned long position, const auto &cue) { return position < cue->start_position(); });
    const SubtitleFrameWrapper *found = nullptr;
    for (size_t i = static_cast<size_t>(after - cues_.begin()); i-- > 0;) {
        // No cue up to i lasts until the position. With cues 0-10000, 2000-3000 and 5000-6000,
        // position 7000 walks back to the first cue, as latest_end_ is 10000 throughout; position
        // 11000 stops at once.
        if (latest_end_[i] < position_ms)
            break;
        const SubtitleFrameWrapper &cue = *cues_[i];
        // Past a match the walk goes on only through cues with the same start, so the lowest index
        // among them wins.
        if (found && cue.start_position() < found->start_position())
            break;
        if (cue.covers(position_ms))
            found = &cue;
    }
    return found;
}

}  // namespace ZMedia
