/*
 * Masks by plain string search, without validating the URL: first the query, then the user-info.
 * The free-text variant finds each "://", widens it to the whole word, masks that word and copies
 * the text in between as it is.
 */
#include "common/log/url_mask.h"

#include <cctype>
#include <cstring>

namespace ZMedia {

namespace {
const char MASK[] = "***";
}

std::string mask_url(const std::string &url) {
    std::string out = url;
    size_t query = out.find('?');
    if (query != std::string::npos) {
        // The fragment is kept: a?k=v#f becomes a?***#f.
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
        // The last @ before the path counts, so a password holding one is masked whole: u:p@q@h
        // becomes ***@h.
        size_t at = out.rfind('@', authority_end == 0 ? 0 : authority_end - 1);
        if (at != std::string::npos && at >= authority)
            out.replace(authority, at - authority, MASK);
    }
    return out;
}

std::string mask_urls_in_text(const std::string &text) {
    static const char WORD_END[] = " \t\r\n'\"<>";
    std::string out;
    size_t done = 0;
    for (size_t marker = text.find("://"); marker != std::string::npos;
         marker = text.find("://", done)) {
        size_t start = marker;
        // Steps back over the scheme's characters but not past done, so text already copied is not
        // copied twice.
        while (start > done && (std::isalnum(static_cast<unsigned char>(text[start - 1])) ||
                                std::strchr("+.-", text[start - 1])))
            --start;
        size_t end = text.find_first_of(WORD_END, marker);
        if (end == std::string::npos)
            end = text.size();
        out.append(text, done, start - done);
        out += mask_url(text.substr(start, end - start));
        // The word ends beyond its marker, since "://" holds no word-ending character, so each
        // round moves forward.
        done = end;
    }
    out.append(text, done, std::string::npos);
    return out;
}

}  // namespace ZMedia
