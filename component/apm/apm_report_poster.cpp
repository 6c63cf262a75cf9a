/*
 * Sends one report as a blocking HTTPS POST, with a fresh curl handle and header list for each
 * call. Both are held by owning pointers, so the early returns free them too. The response body
 * and headers are discarded, and just the status decides the result.
 */
#include "component/apm/apm_report_poster.h"

#include <memory>

#include <curl/curl.h>

#include "common/log/base_log.h"

namespace ZMedia {

namespace {

// Returning the full size tells libcurl that the data was consumed; a smaller number would abort
// the transfer.
size_t ignore_data(char *, size_t size, size_t count, void *) { return size * count; }

struct CurlDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

}  // namespace

ApmReportPoster::ApmReportPoster(std::string url, std::string ca_file, std::vector<std::string> headers)
    : url_(std::move(url)), ca_file_(std::move(ca_file)), headers_(std::move(headers)) {}

bool ApmReportPoster::post(const std::string &body, BaseLog *log) const {
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return false;
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    for (const std::string &line : headers_) {
        // On failure this returns null and leaves the old list intact, still owned by headers.
        curl_slist *appended = curl_slist_append(headers.get(), line.c_str());
        if (!appended)
            return false;
        // Appending to a non-empty list returns the same head, so ownership is released first;
        // reset() alone would free the list it is about to keep.
        headers.release();
        headers.reset(appended);
    }
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // libcurl does not copy the body, which must stay alive until the transfer ends. The explicit
    // size below lets it contain zero bytes.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, TIMEOUT_MS);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_CAINFO, ca_file_.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, ignore_data);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, ignore_data);
    const bool verbose = log && log->get_log_level() >= BaseLog::LOG_LEVEL_VERBOSE;
    curl_easy_setopt(handle, CURLOPT_VERBOSE, verbose ? 1L : 0L);
    const CURLcode result = curl_easy_perform(handle);
    // Stays 0 when no response arrived.
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return result == CURLE_OK && status == 200;
}

}  // namespace ZMedia
