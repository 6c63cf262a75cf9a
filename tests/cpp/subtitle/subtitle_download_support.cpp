/*
 * Gives the download tests a record of finished loads, ownership of the elements they pass on, and
 * helpers to look at files. Loads are recorded on the thread that reports them and copied out
 * under the same mutex.
 */
#include "subtitle_download_support.h"

#include <fstream>
#include <iterator>

namespace ZMedia::test {

void LoadSpy::on_subtitle_load_complete(const std::string &name, const std::string &path) {
    // Read at once, since a later switch or stop may remove the file, and before locking, so that
    // loads() does not wait for the disk.
    std::string content = read_file(path);
    std::lock_guard<std::mutex> lock(mutex_);
    loads_.push_back({name, path, content});
}

std::vector<LoadSpy::Load> LoadSpy::loads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loads_;
}

Elements &Elements::add(const std::string &name, const std::string &url, bool selected) {
    list_.push_back(new SubtitleElement(name, url, "", selected, nullptr));
    return *this;
}

Elements::~Elements() {
    for (SubtitleElement *element : list_)
        delete element;
}

std::string read_file(const std::filesystem::path &path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> files_under(const std::filesystem::path &root) {
    std::vector<std::filesystem::path> out;
    std::error_code error;
    // With the error code, a missing root gives an empty list instead of an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (!it->is_directory())
            out.push_back(it->path());
    return out;
}

double monotonic_seconds(std::chrono::steady_clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

}  // namespace ZMedia::test
