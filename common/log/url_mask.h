#pragma once

#include <string>

namespace ZMedia {

// The URL as it may appear in a log line: user-info and query, which carry
// credentials and tokens, replaced by "***". Other text passes unchanged.
std::string mask_url(const std::string &url);

}  // namespace ZMedia
