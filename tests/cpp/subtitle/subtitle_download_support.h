#pragma once

#include <condition_variable>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/model/subtitle_element.h"
#include "module/subtitle/input/i_subtitle_load_listener.h"
#include "module/subtitle/input/subtitle_inputer.h"

namespace ZMedia::test {

// A load listener that keeps what each finished file held when it was told.
class LoadSpy : public ISubtitleLoadListener {
public:
    struct Load {
        std::string name;
        std::string path;
        std::string content;
    };
    void on_subtitle_load_complete(const std::string &name, const std::string &path) override;
    std::vector<Load> loads() const;

private:
    mutable std::mutex mutex_;
    std::vector<Load> loads_;
};

// Elements owned for handing to SubtitleInputer::start.
class Elements {
public:
    Elements &add(const std::string &name, const std::string &url, bool selected = false);
    const std::list<SubtitleElement *> *list() const { return &list_; }
    ~Elements();

private:
    std::list<SubtitleElement *> list_;
};

std::string read_file(const std::filesystem::path &path);
// Every regular file below a directory.
std::vector<std::filesystem::path> files_under(const std::filesystem::path &root);
// Seconds on the monotonic clock the test servers log their requests with.
double monotonic_seconds(std::chrono::steady_clock::time_point time);

}  // namespace ZMedia::test
