#pragma once

#include <optional>
#include <string>

namespace ZMedia {

// One inputer's directory "<cache>/subtitle/<n>/", n unique in the process,
// so players sharing a cache never touch each other's files. File names are
// the subtitle names percent-encoded: nothing escapes the directory and
// distinct names stay distinct.
class SubtitleCacheSlot {
public:
    static constexpr size_t MAX_FILE_NAME = 255;

    explicit SubtitleCacheSlot(std::string cache_directory);
    ~SubtitleCacheSlot();
    SubtitleCacheSlot(const SubtitleCacheSlot &) = delete;
    SubtitleCacheSlot &operator=(const SubtitleCacheSlot &) = delete;

    // Every byte outside A-Z a-z 0-9 . _ - (and a leading ".") as %XX.
    static std::string encode_file_name(const std::string &name);

    const std::string &directory() const { return directory_; }
    // Nothing for an empty name, an encoded name over MAX_FILE_NAME bytes or
    // an empty cache directory.
    std::optional<std::string> file_path(const std::string &name) const;
    // Creates the directory; false when it cannot be made.
    bool prepare() const;
    // Removes this slot's directory, the slots under "subtitle" that no live
    // slot of the process holds, and "subtitle" once empty.
    void clean() const;

private:
    const std::string cache_directory_;
    const int number_;
    const std::string directory_;
};

}  // namespace ZMedia
