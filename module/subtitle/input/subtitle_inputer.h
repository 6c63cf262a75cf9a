#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/log/logable.h"
#include "common/model/subtitle_element.h"
#include "common/notify/notify_listener_collection.h"
#include "module/subtitle/input/download_settings.h"
#include "module/subtitle/input/file_downloader.h"
#include "module/subtitle/input/i_file_downloader_listener.h"
#include "module/subtitle/input/i_subtitle_inputer_operation.h"
#include "module/subtitle/input/subtitle_cache_slot.h"

namespace ZMedia {

class ISubtitleLoadListener;

// Keeps a model's subtitle elements, downloads the chosen one into its own
// cache directory and tells the load listeners where the file is. Reports
// 14005 for every load that ends.
class SubtitleInputer : public Logable,
                        public ISubtitleInputerOperation,
                        public IFileDownloaderListener,
                        public NotifyListenerCollection {
public:
    SubtitleInputer(const std::string &cache_directory, BaseLog *log);
    ~SubtitleInputer() override;

    // Copies the elements; loads nothing. Null: false.
    bool start(const std::list<SubtitleElement *> *elements);
    // Loads the first selected element; none: false.
    bool load_default();
    // Loads the element of that name. The current one again changes nothing
    // while it loads or after it loaded; after a failure it loads again.
    bool load_subtitle(const std::string &name);
    // Ends the download, forgets the elements and removes the cached files.
    bool stop();
    // Applies to the loads that start afterwards.
    void set_download_settings(const DownloadSettings &settings);

    bool add_subtitle_load_listener(ISubtitleLoadListener *listener) override;
    bool remove_subtitle_load_listener(ISubtitleLoadListener *listener) override;

    void on_complete(const std::string &url, const std::string &path) override;
    void on_cancel(const std::string &url, const std::string &path) override;
    void on_start(const std::string &url, const std::string &path) override;
    void on_error(const std::string &url, const std::string &path, ErrorType type) override;

private:
    enum class LoadState { NONE, LOADING, LOADED, FAILED };

    // With load_mutex_ held and mutex_ not.
    bool inner_load(const SubtitleElement &element);
    // Under mutex_: the download that reports ended without a file.
    void end_failed(const std::string &path, const char *how, int error);
    void notify_load_result(const std::string &name, bool loaded);

    SubtitleCacheSlot cache_;

    // Serialises loads and stop, so that whoever replaces the downloader
    // also starts or joins it. Never taken by the download thread.
    std::mutex load_mutex_;
    // Guarded by load_mutex_.
    std::unique_ptr<FileDownloader> downloader_;

    // Guards the fields below; held while a download's end is reported.
    std::mutex mutex_;
    std::vector<std::unique_ptr<SubtitleElement>> elements_;
    std::vector<ISubtitleLoadListener *> listeners_;
    DownloadSettings settings_;
    // The element asked for last and how its load went.
    std::optional<std::string> current_name_;
    LoadState state_ = LoadState::NONE;
    int current_load_ = 0;
    // The download whose thread runs (at most one at a time): an old one
    // reports under its own name while it is cancelled.
    std::string running_name_;
    int running_load_ = 0;
};

}  // namespace ZMedia
