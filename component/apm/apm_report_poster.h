#pragma once

#include <string>
#include <vector>

namespace ZMedia {

class BaseLog;

// One HTTPS POST of a report body with libcurl: peer and host verified
// against a CA bundle, a total time-out, no signals.
class ApmReportPoster {
public:
    static constexpr long TIMEOUT_MS = 1000;

    ApmReportPoster(std::string url, std::string ca_file, std::vector<std::string> headers);

    // True when the transfer succeeded with status 200. libcurl's own
    // output is on only when the log passes verbose lines.
    bool post(const std::string &body, BaseLog *log) const;

private:
    std::string url_;
    std::string ca_file_;
    std::vector<std::string> headers_;
};

}  // namespace ZMedia
