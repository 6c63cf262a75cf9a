#pragma once

#include <string>

struct AVDictionary;

namespace ZMedia {

// The CA bundle HTTPS peers are checked against unless the owner names another.
extern const char *const DEFAULT_CA_FILE;

// Adds the open options that the URL's scheme calls for: network time-outs,
// who reconnects (the demuxer or the demux loop), peer verification for HTTPS.
// Local files get none. `url_method` 2 asks RTSP for UDP transport.
void add_scheme_options(AVDictionary **options, const std::string &url, bool is_live, int url_method,
                        const std::string &ca_file);

}  // namespace ZMedia
