#pragma once

#include <string>

namespace ZMedia {

// What a FileDownloader reports, on its download thread (a cancel before the
// start on the caller's).
class IFileDownloaderListener {
public:
    enum ErrorType {
        // The local file could not be created, written or closed.
        ERROR_LOCAL_FILE = 0,
        ERROR_TRANSFER = 1,
        ERROR_NO_HANDLE = 2,
    };

    virtual void on_complete(const std::string &url, const std::string &path) = 0;
    virtual void on_cancel(const std::string &url, const std::string &path) = 0;
    virtual void on_start(const std::string &url, const std::string &path) = 0;
    virtual void on_error(const std::string &url, const std::string &path, ErrorType type) = 0;

protected:
    ~IFileDownloaderListener() = default;
};

}  // namespace ZMedia
