#include "module/subtitle/input/subtitle_inputer.h"

#include <algorithm>
#include <filesystem>

#include "common/log/base_log.h"
#include "common/log/url_mask.h"
#include "common/notify/notify_keys.h"
#include "module/subtitle/input/i_subtitle_load_listener.h"

namespace ZMedia {

SubtitleInputer::SubtitleInputer(const std::string &cache_directory, BaseLog *log)
    : Logable(log), cache_(cache_directory) {}

SubtitleInputer::~SubtitleInputer() {
    stop();
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.clear();
}

bool SubtitleInputer::start(const std::list<SubtitleElement *> *elements) {
    if (!elements)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const SubtitleElement *element : *elements)
        if (element)
            elements_.push_back(std::make_unique<SubtitleElement>(*element));
    return true;
}

bool SubtitleInputer::load_default() {
    std::lock_guard<std::mutex> load_lock(load_mutex_);
    std::optional<SubtitleElement> chosen;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = std::find_if(elements_.begin(), elements_.end(), [](const auto &e) { return e->is_selected(); });
        if (found == elements_.end())
            return false;
        chosen = **found;
    }
    return inner_load(*chosen);
}

bool SubtitleInputer::load_subtitle(const std::string &name) {
    std::lock_guard<std::mutex> load_lock(load_mutex_);
    std::optional<SubtitleElement> chosen;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (current_name_ == name && (state_ == LoadState::LOADING || state_ == LoadState::LOADED))
            return true;
        auto found = std::find_if(elements_.begin(), elements_.end(),
                                  [&](const auto &e) { return e->get_name() == name; });
        if (found == elements_.end()) {
            ZLOG(log_, LOG_LEVEL_ERROR, "subtitle not found name=%s", name.c_str());
            notify_load_result(name, false);
            return false;
        }
        chosen = **found;
    }
    return inner_load(*chosen);
}

bool SubtitleInputer::inner_load(const SubtitleElement &element) {
    const std::string &name = element.get_name();
    std::optional<std::string> path = cache_.file_path(name);
    if (!path || !cache_.prepare()) {
        ZLOG(log_, LOG_LEVEL_ERROR, "subtitle can't be cached name=%s cache=%s", name.c_str(),
             cache_.directory().c_str());
        std::lock_guard<std::mutex> lock(mutex_);
        notify_load_result(name, false);
        return false;
    }
    std::unique_ptr<FileDownloader> old = std::move(downloader_);
    DownloadSettings settings;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        current_name_ = name;
        state_ = LoadState::LOADING;
        ++current_load_;
        settings = settings_;
    }
    // The old download's last report takes the mutex: it is cancelled and
    // awaited only here, and ends before the new request goes out.
    old.reset();
    downloader_ = std::make_unique<FileDownloader>(element.get_url(), *path, this, log_, settings);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_name_ = name;
        running_load_ = current_load_;
    }
    downloader_->load();
    return true;
}

bool SubtitleInputer::stop() {
    std::lock_guard<std::mutex> load_lock(load_mutex_);
    downloader_.reset();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        elements_.clear();
        current_name_.reset();
        state_ = LoadState::NONE;
    }
    cache_.clean();
    return true;
}

void SubtitleInputer::set_download_settings(const DownloadSettings &settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = settings;
}

bool SubtitleInputer::add_subtitle_load_listener(ISubtitleLoadListener *listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
        return false;
    listeners_.push_back(listener);
    return true;
}

bool SubtitleInputer::remove_subtitle_load_listener(ISubtitleLoadListener *listener) {
    if (!listener)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    return true;
}

void SubtitleInputer::on_start(const std::string &url, const std::string &path) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string masked = mask_url(url);
    ZLOG(log_, LOG_LEVEL_DEBUG, "subtitle load start name=%s, url=%s, path=%s", running_name_.c_str(),
         masked.c_str(), path.c_str());
}

void SubtitleInputer::on_complete(const std::string &url, const std::string &path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_load_ != current_load_) {
        // Finished just as another subtitle was chosen: it counts as cancelled.
        std::error_code error;
        std::filesystem::remove(path, error);
        end_failed(path, "cancel", 0);
        return;
    }
    state_ = LoadState::LOADED;
    for (ISubtitleLoadListener *listener : listeners_)
        listener->on_subtitle_load_complete(running_name_, path);
    notify_load_result(running_name_, true);
    std::string masked = mask_url(url);
    ZLOG(log_, LOG_LEVEL_DEBUG, "subtitle load complete name=%s, url=%s, path=%s", running_name_.c_str(),
         masked.c_str(), path.c_str());
}

void SubtitleInputer::on_cancel(const std::string &url, const std::string &path) {
    std::lock_guard<std::mutex> lock(mutex_);
    end_failed(path, "cancel", 0);
}

void SubtitleInputer::on_error(const std::string &url, const std::string &path, ErrorType type) {
    std::lock_guard<std::mutex> lock(mutex_);
    end_failed(path, "error", type);
}

void SubtitleInputer::end_failed(const std::string &path, const char *how, int error) {
    if (running_load_ == current_load_)
        state_ = LoadState::FAILED;
    notify_load_result(running_name_, false);
    ZLOG(log_, LOG_LEVEL_DEBUG, "subtitle load %s name=%s, path=%s error=%d", how, running_name_.c_str(),
         path.c_str(), error);
}

void SubtitleInputer::notify_load_result(const std::string &name, bool loaded) {
    notify_listeners(NotifyKeys::global(), NOTIFY_SUBTITLE_LOAD_RESULT, 2, name.c_str(), loaded ? 1 : 0);
}

}  // namespace ZMedia
