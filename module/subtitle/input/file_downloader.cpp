#include "module/subtitle/input/file_downloader.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "common/log/base_log.h"
#include "common/log/url_mask.h"

namespace ZMedia {

namespace {

struct CurlCleanup {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;

// The output file; close() tells whether everything reached the disk.
class OutputFile {
public:
    explicit OutputFile(const std::string &path) : file_(std::fopen(path.c_str(), "wb")) {}
    ~OutputFile() {
        if (file_)
            std::fclose(file_);
    }
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    FILE *get() const { return file_; }
    bool close() {
        FILE *file = file_;
        file_ = nullptr;
        return file && std::fclose(file) == 0;
    }

private:
    FILE *file_;
};

std::string collapse_separators(const std::string &path) {
    std::string out;
    for (char c : path)
        if (c != '/' || out.empty() || out.back() != '/')
            out += c;
    return out;
}

bool is_http(CURL *curl) {
    char *scheme = nullptr;
    curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
    return scheme && (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0);
}

}  // namespace

FileDownloader::FileDownloader(const std::string &url, const std::string &path, IFileDownloaderListener *listener,
                               BaseLog *log, DownloadSettings settings)
    : Logable(log), url_(url), path_(collapse_separators(path)), listener_(listener),
      settings_(std::move(settings)) {}

FileDownloader::~FileDownloader() {
    cancel();
    if (task_.joinable())
        task_.join();
}

void FileDownloader::load() {
    if (task_.joinable())
        return;
    if (cancelled_) {
        listener_->on_cancel(url_, path_);
        return;
    }
    task_ = std::thread(&FileDownloader::inner_download, this);
}

void FileDownloader::cancel() {
    cancelled_ = true;
    // A transfer waiting for a silent peer sees its socket end at once.
    std::lock_guard<std::mutex> lock(socket_mutex_);
    if (socket_ != CURL_SOCKET_BAD)
        shutdown(socket_, SHUT_RDWR);
}

void FileDownloader::inner_download() {
    listener_->on_start(url_, path_);
    CurlHandle curl(curl_easy_init());
    if (!curl) {
        report(Outcome::NO_HANDLE);
        return;
    }
    std::error_code error;
    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    OutputFile file(path_);
    if (!file.get()) {
        ZLOG(log_, LOG_LEVEL_ERROR, "subtitle file can't be created path=%s error=%s", path_.c_str(),
             std::strerror(errno));
        report(Outcome::LOCAL_FILE_ERROR);
        return;
    }
    Outcome outcome = transfer(curl.get(), file.get());
    curl.reset();
    if (!file.close() && outcome == Outcome::COMPLETE)
        outcome = Outcome::LOCAL_FILE_ERROR;
    if (cancelled_)
        outcome = Outcome::CANCELLED;
    if (outcome != Outcome::COMPLETE)
        std::filesystem::remove(path_, error);
    report(outcome);
}

FileDownloader::Outcome FileDownloader::transfer(CURL *curl, FILE *file) {
    file_ = file;
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CAINFO, settings_.ca_file.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings_.stall_seconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &FileDownloader::write_callback);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &FileDownloader::xferinfo_callback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &FileDownloader::open_socket_callback);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &FileDownloader::close_socket_callback);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);

    CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    bool answered = !is_http(curl) || (status >= 200 && status < 300);
    if (result == CURLE_OK && answered && !too_large_)
        return Outcome::COMPLETE;
    std::string masked = mask_url(url_);
    ZLOG(log_, LOG_LEVEL_ERROR, "subtitle download failed url=%s result=%d(%s) status=%ld bytes=%ld%s",
         masked.c_str(), static_cast<int>(result), curl_easy_strerror(result), status, written_,
         too_large_ ? " over the size limit" : "");
    return Outcome::TRANSFER_ERROR;
}

void FileDownloader::report(Outcome outcome) {
    switch (outcome) {
    case Outcome::COMPLETE:
        listener_->on_complete(url_, path_);
        break;
    case Outcome::CANCELLED:
        listener_->on_cancel(url_, path_);
        break;
    case Outcome::LOCAL_FILE_ERROR:
        listener_->on_error(url_, path_, IFileDownloaderListener::ERROR_LOCAL_FILE);
        break;
    case Outcome::TRANSFER_ERROR:
        listener_->on_error(url_, path_, IFileDownloaderListener::ERROR_TRANSFER);
        break;
    case Outcome::NO_HANDLE:
        listener_->on_error(url_, path_, IFileDownloaderListener::ERROR_NO_HANDLE);
        break;
    }
}

size_t FileDownloader::write_callback(void *data, size_t size, size_t count, void *self) {
    auto *downloader = static_cast<FileDownloader *>(self);
    size_t bytes = size * count;
    if (downloader->cancelled_)
        return 0;
    if (static_cast<unsigned long>(downloader->written_) + bytes >
        static_cast<unsigned long>(downloader->settings_.max_bytes)) {
        downloader->too_large_ = true;
        return 0;
    }
    size_t stored = std::fwrite(data, 1, bytes, downloader->file_);
    downloader->written_ += static_cast<long>(stored);
    return stored;
}

int FileDownloader::xferinfo_callback(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<FileDownloader *>(self)->cancelled_ ? 1 : 0;
}

curl_socket_t FileDownloader::open_socket_callback(void *self, curlsocktype, struct curl_sockaddr *address) {
    auto *downloader = static_cast<FileDownloader *>(self);
    std::lock_guard<std::mutex> lock(downloader->socket_mutex_);
    if (downloader->cancelled_)
        return CURL_SOCKET_BAD;
    curl_socket_t fd = socket(address->family, address->socktype, address->protocol);
    if (fd != CURL_SOCKET_BAD)
        downloader->socket_ = fd;
    return fd;
}

int FileDownloader::close_socket_callback(void *self, curl_socket_t fd) {
    auto *downloader = static_cast<FileDownloader *>(self);
    std::lock_guard<std::mutex> lock(downloader->socket_mutex_);
    if (downloader->socket_ == fd)
        downloader->socket_ = CURL_SOCKET_BAD;
    return close(fd);
}

}  // namespace ZMedia
