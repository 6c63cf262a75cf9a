#include "module/subtitle/input/subtitle_cache_slot.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

namespace ZMedia {

namespace {

const char *const SUBTITLE_DIRECTORY = "/subtitle/";

// The slots alive in the process; its mutex also orders the directory
// changes of all slots, so a clean never removes a directory another slot
// is creating.
struct SlotRegistry {
    std::mutex mutex;
    int next = 0;
    std::set<std::string> live;
};

SlotRegistry &registry() {
    static SlotRegistry slots;
    return slots;
}

int take_number() {
    SlotRegistry &slots = registry();
    std::lock_guard<std::mutex> lock(slots.mutex);
    int number = slots.next++;
    slots.live.insert(std::to_string(number));
    return number;
}

bool kept_as_is(unsigned char c, bool first) {
    if (c == '.')
        return !first;
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

SubtitleCacheSlot::SubtitleCacheSlot(std::string cache_directory)
    : cache_directory_(std::move(cache_directory)), number_(take_number()),
      directory_(cache_directory_.empty() ? ""
                                          : cache_directory_ + SUBTITLE_DIRECTORY + std::to_string(number_)) {}

SubtitleCacheSlot::~SubtitleCacheSlot() {
    SlotRegistry &slots = registry();
    std::lock_guard<std::mutex> lock(slots.mutex);
    slots.live.erase(std::to_string(number_));
}

std::string SubtitleCacheSlot::encode_file_name(const std::string &name) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (kept_as_is(c, i == 0)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

std::optional<std::string> SubtitleCacheSlot::file_path(const std::string &name) const {
    std::string file = encode_file_name(name);
    if (directory_.empty() || file.empty() || file.size() > MAX_FILE_NAME)
        return std::nullopt;
    return directory_ + "/" + file;
}

bool SubtitleCacheSlot::prepare() const {
    if (directory_.empty())
        return false;
    std::lock_guard<std::mutex> lock(registry().mutex);
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    return std::filesystem::is_directory(directory_, error);
}

void SubtitleCacheSlot::clean() const {
    if (directory_.empty())
        return;
    SlotRegistry &slots = registry();
    std::lock_guard<std::mutex> lock(slots.mutex);
    std::error_code error;
    std::filesystem::remove_all(directory_, error);
    std::filesystem::path root = cache_directory_ + SUBTITLE_DIRECTORY;
    std::vector<std::filesystem::path> leftovers;
    for (auto it = std::filesystem::directory_iterator(root, error); !error && it != std::filesystem::directory_iterator();
         it.increment(error))
        if (!slots.live.count(it->path().filename().string()))
            leftovers.push_back(it->path());
    for (const auto &path : leftovers)
        std::filesystem::remove_all(path, error);
    std::filesystem::remove(root, error);
}

}  // namespace ZMedia
