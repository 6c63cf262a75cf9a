/*
 * Describes a subtitle source as a plain value without setters: an element changes only by
 * assigning another one over it, which also changes what references from its string getters show.
 */
#pragma once

#include <string>

#include "common/log/logable.h"

namespace ZMedia {

// One subtitle source of a title.
class SubtitleElement : public Logable {
public:
    SubtitleElement(std::string name, std::string url, std::string backup_url, bool is_selected,
                    BaseLog *log);
    SubtitleElement(const SubtitleElement &other) = default;
    // Being noexcept lets a growing std::vector move its elements instead of copying their
    // strings.
    SubtitleElement(SubtitleElement &&other) noexcept = default;
    SubtitleElement &operator=(const SubtitleElement &other) = default;
    SubtitleElement &operator=(SubtitleElement &&other) noexcept = default;

    const std::string &get_name() const { return name_; }
    const std::string &get_url() const { return url_; }
    const std::string &get_backup_url() const { return backup_url_; }
    bool is_selected() const { return selected_; }

private:
    std::string name_;
    std::string url_;
    std::string backup_url_;
    bool selected_;
};

}  // namespace ZMedia
