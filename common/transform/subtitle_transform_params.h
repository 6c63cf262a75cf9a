/*
 * Holds a font size that one thread may set while another reads it, with no lock. A new record
 * starts from the default, and copies take the source's current value.
 */
#pragma once

#include <atomic>

#include "common/log/logable.h"

namespace ZMedia {

class SubtitleTransformParams : public Logable {
public:
    static constexpr int DEFAULT_FONT_SIZE = 6;

    explicit SubtitleTransformParams(BaseLog *log);
    SubtitleTransformParams(const SubtitleTransformParams &other);
    SubtitleTransformParams(SubtitleTransformParams &&other) noexcept;
    // Assignments copy the value and keep this record's logger.
    SubtitleTransformParams &operator=(const SubtitleTransformParams &other);
    SubtitleTransformParams &operator=(SubtitleTransformParams &&other) noexcept;

    int font_size() const { return font_size_; }
    // Stored as given, with no range check, zero and negative values included.
    void set_font_size(int font_size) { font_size_ = font_size; }

private:
    std::atomic<int> font_size_;
};

}  // namespace ZMedia
