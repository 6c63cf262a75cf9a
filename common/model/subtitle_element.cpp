/*
 * Takes the strings by value and moves them into the members, so temporaries are not copied again.
 */
#include "common/model/subtitle_element.h"

namespace ZMedia {

SubtitleElement::SubtitleElement(std::string name, std::string url, std::string backup_url,
                                 bool is_selected, BaseLog *log)
    : Logable(log), name_(std::move(name)), url_(std::move(url)),
      backup_url_(std::move(backup_url)), selected_(is_selected) {}

}  // namespace ZMedia
