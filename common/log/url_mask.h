#pragma once

#include <string>

namespace ZMedia {

// The URL as it may appear in a log line: user-info and query, which carry
// credentials and tokens, replaced by "***". Other text passes unchanged.
std::string mask_url(const std::string &url);

// Free text with every "scheme://..." word in it masked as above; a word ends
// at white space or a quote.
std::string mask_urls_in_text(const std::string &text);

}  // namespace ZMedia
