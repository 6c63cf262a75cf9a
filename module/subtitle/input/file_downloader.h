#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <curl/curl.h>

#include "common/log/logable.h"
#include "module/subtitle/input/download_settings.h"
#include "module/subtitle/input/i_file_downloader_listener.h"

namespace ZMedia {

// Fetches one URL (http, https or file) into one local file on its own
// thread. Only a complete 2xx answer within the limits counts; any other end
// removes the file. Cancelling wakes a transfer that waits on the network.
class FileDownloader : public Logable {
public:
    static constexpr long CONNECT_TIMEOUT_MS = 10000;

    FileDownloader(const std::string &url, const std::string &path, IFileDownloaderListener *listener,
                   BaseLog *log, DownloadSettings settings = {});
    // Cancels and waits for the download thread.
    ~FileDownloader() override;
    FileDownloader(const FileDownloader &) = delete;
    FileDownloader &operator=(const FileDownloader &) = delete;

    // Starts the download; when already cancelled reports the cancel here.
    void load();
    void cancel();

    const std::string &path() const { return path_; }

private:
    enum class Outcome { COMPLETE, CANCELLED, LOCAL_FILE_ERROR, TRANSFER_ERROR, NO_HANDLE };

    void inner_download();
    Outcome transfer(CURL *curl, FILE *file);
    void report(Outcome outcome);

    static size_t write_callback(void *data, size_t size, size_t count, void *self);
    static int xferinfo_callback(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static curl_socket_t open_socket_callback(void *self, curlsocktype purpose, struct curl_sockaddr *address);
    static int close_socket_callback(void *self, curl_socket_t socket);

    const std::string url_;
    const std::string path_;
    IFileDownloaderListener *const listener_;
    const DownloadSettings settings_;
    std::atomic<bool> cancelled_{false};
    std::thread task_;

    // Download thread only.
    FILE *file_ = nullptr;
    long written_ = 0;
    bool too_large_ = false;

    // Guarded by socket_mutex_: the transfer's socket, shut down by a cancel.
    std::mutex socket_mutex_;
    curl_socket_t socket_ = CURL_SOCKET_BAD;
};

}  // namespace ZMedia
