#pragma once

#include <string>

namespace ZMedia {

// Told where a downloaded subtitle file is, on the download thread.
class ISubtitleLoadListener {
public:
    virtual ~ISubtitleLoadListener() = default;
    virtual void on_subtitle_load_complete(const std::string &name, const std::string &path) = 0;
};

}  // namespace ZMedia
