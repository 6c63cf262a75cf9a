#pragma once

#include <string>

#include "module/stream/format_options.h"

namespace ZMedia {

// Limits of one file download.
struct DownloadSettings {
    // HTTPS peers are checked against this bundle, as media opens do.
    std::string ca_file = DEFAULT_CA_FILE;
    // A larger body fails the download.
    long max_bytes = 8L * 1024 * 1024;
    // Less than a byte a second for this long ends a transfer.
    long stall_seconds = 30;
};

}  // namespace ZMedia
