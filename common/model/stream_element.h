/*
 * Carries one URL with its backup, referer and the traits that describe it. User type, URL type
 * and quality double as the stream's key: SubInputStreamInfo::reset and NotifyKeys::element read
 * them from here. set_select is the one setter and takes no lock, so threads sharing an element
 * must synchronize around it.
 */
#pragma once

#include <string>

#include "common/log/logable.h"
#include "common/model/url_type.h"
#include "common/transform/video_render_type.h"

namespace ZMedia {

// One stream of a title: one URL with what it carries and its quality.
class StreamElement : public Logable {
public:
    // 2 makes an RTSP input use UDP, anything else TCP.
    enum UrlMethod : int {
        URL_METHOD_DEFAULT = 0,
        URL_METHOD_RTSP_UDP = 2,
    };

    StreamElement(URLType url_type, int quality, std::string url, std::string user_type,
                  bool is_selected, std::string backup_url, std::string referer,
                  VideoRenderType video_render_type, UrlMethod url_method, BaseLog *log);
    // Declaring the copy constructor suppresses the implicit move constructor, so std::move on an
    // element still copies its strings. The copy's selected flag then changes independently.
    StreamElement(const StreamElement &other) = default;

    // The string getters return references into this element, valid only while it lives.
    const std::string &get_url() const { return url_; }
    const std::string &get_user_type() const { return user_type_; }
    const std::string &get_backup_url() const { return backup_url_; }
    const std::string &get_referer() const { return referer_; }
    URLType get_url_type() const { return url_type_; }
    int get_quality() const { return quality_; }
    bool is_selected() const { return selected_; }
    VideoRenderType get_video_render_type() const { return video_render_type_; }
    UrlMethod get_url_method() const { return url_method_; }
    void set_select(bool selected) { selected_ = selected; }

private:
    std::string user_type_;
    std::string url_;
    URLType url_type_;
    int quality_;
    bool selected_;
    std::string backup_url_;
    std::string referer_;
    VideoRenderType video_render_type_;
    UrlMethod url_method_;
};

}  // namespace ZMedia
