/*
 * Gives tests the address of a rendition by its height, as a local file, an MP4 over HTTP or an
 * HLS playlist. The server is started in the constructor for the two network sources and lives as
 * long as this object, so the URLs must not outlive it.
 */
#pragma once

#include <memory>
#include <string>

#include "drawn_index.h"
#include "input_server.h"
#include "test_env.h"

namespace ZMedia::test {

// Where the renditions come from.
enum class SwitchSource { LOCAL_MP4, HTTP_MP4, HLS };

// Serves the fixtures when the source is a network one.
class SwitchSources {
public:
    explicit SwitchSources(SwitchSource source, const std::string &routes = "{}") : source_(source) {
        if (source != SwitchSource::LOCAL_MP4)
            server_ = std::make_unique<InputServer>(routes, fixtures_dir());
    }
    std::string url(int height) const {
        switch (source_) {
        case SwitchSource::LOCAL_MP4:
            return switch_fixture(height);
        case SwitchSource::HTTP_MP4:
            return server_->url() + "/switch_" + std::to_string(height) + ".mp4";
        case SwitchSource::HLS:
            return server_->url() + "/switch_hls/q" + std::to_string(height) + ".m3u8";
        }
        return "";
    }
    // Null for LOCAL_MP4, which starts no server.
    InputServer *server() const { return server_.get(); }

private:
    SwitchSource source_;
    std::unique_ptr<InputServer> server_;
};

}  // namespace ZMedia::test
