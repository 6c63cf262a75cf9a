/*
 * Fills a stream record from its constructor arguments, moving the strings, which arrive by value,
 * into the members so that a caller passing temporaries pays for no string copy.
 */
#include "common/model/stream_element.h"

namespace ZMedia {

StreamElement::StreamElement(URLType url_type, int quality, std::string url, std::string user_type,
                             bool is_selected, std::string backup_url, std::string referer,
                             VideoRenderType video_render_type, UrlMethod url_method, BaseLog *log)
    : Logable(log), user_type_(std::move(user_type)), url_(std::move(url)), url_type_(url_type),
      quality_(quality), selected_(is_selected), backup_url_(std::move(backup_url)),
      referer_(std::move(referer)), video_render_type_(video_render_type),
      url_method_(url_method) {}

}  // namespace ZMedia
