/*
 * Copies and moves the font size through an explicit load and store, as std::atomic has no copy
 * operations. The move forms cast to a const reference and reuse the copy forms, so a moved-from
 * record keeps its size.
 */
#include "common/transform/subtitle_transform_params.h"

namespace ZMedia {

SubtitleTransformParams::SubtitleTransformParams(BaseLog *log)
    : Logable(log), font_size_(DEFAULT_FONT_SIZE) {}

SubtitleTransformParams::SubtitleTransformParams(const SubtitleTransformParams &other)
    : Logable(other), font_size_(other.font_size_.load()) {}

SubtitleTransformParams::SubtitleTransformParams(SubtitleTransformParams &&other) noexcept
    : SubtitleTransformParams(static_cast<const SubtitleTransformParams &>(other)) {}

SubtitleTransformParams &SubtitleTransformParams::operator=(const SubtitleTransformParams &other) {
    font_size_ = other.font_size_.load();
    return *this;
}

// Without the cast this would call itself without end.
SubtitleTransformParams &SubtitleTransformParams::operator=(
    SubtitleTransformParams &&other) noexcept {
    return *this = static_cast<const SubtitleTransformParams &>(other);
}

}  // namespace ZMedia
