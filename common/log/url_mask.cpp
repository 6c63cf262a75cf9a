#include "common/log/url_mask.h"

namespace ZMedia {

namespace {
const char MASK[] = "***";
}

std::string mask_url(const std::string &url) {
    std::string out = url;
    size_t query = out.find('?');
    if (query != std::string::npos) {
        size_t fragment = out.find('#', query);
        size_t end = fragment == std::string::npos ? out.size() : fragment;
        out.replace(query + 1, end - query - 1, MASK);
    }
    size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        size_t authority = scheme + 3;
        size_t authority_end = out.find_first_of("/?#", authority);
        if (authority_end == std::string::npos)
            authority_end = out.size();
        size_t at = out.rfind('@', authority_end == 0 ? 0 : authority_end - 1);
        if (at != std::string::npos && at >= authority)
            out.replace(authority, at - authority, MASK);
    }
    return out;
}

}  // namespace ZMedia
