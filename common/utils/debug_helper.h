#pragma once

#include <string>

namespace ZMedia {

class DebugHelper {
public:
    // Writes `length` bytes to `path` (created or emptied); false when the
    // file cannot be opened.
    static bool save_data_to_file(const std::string &path, const char *data, int length);
};

}  // namespace ZMedia
