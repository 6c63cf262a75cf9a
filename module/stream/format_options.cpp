#include "module/stream/format_options.h"

#include <strings.h>

extern "C" {
#include <libavutil/dict.h>
}

namespace ZMedia {

const char *const DEFAULT_CA_FILE = "/etc/ssl/certs/ca-certificates.crt";

namespace {

void set_int(AVDictionary **options, const char *key, int64_t value) {
    av_dict_set_int(options, key, value, 0);
}

void set_str(AVDictionary **options, const char *key, const char *value) {
    av_dict_set(options, key, value, 0);
}

bool contains(const std::string &url, const char *part) { return url.find(part) != std::string::npos; }

}  // namespace

void add_scheme_options(AVDictionary **options, const std::string &url, bool is_live, int url_method,
                        const std::string &ca_file) {
    if (strncasecmp(url.c_str(), "http", 4) == 0) {
        if (is_live) {
            // Live: the demux loop reconnects by reopening, the protocol must not.
            set_int(options, "reconnect_by_outer", 1);
            set_int(options, "reconnect_streamed", 0);
            set_int(options, "reconnect_on_network_error", 0);
            set_int(options, "reconnect", 0);
            set_int(options, "reconnect_on_http_error", 0);
            set_int(options, "rw_timeout", 400000);
        } else {
            // The HLS retry of a failed segment is meant to give up after three tries.
            set_int(options, "reload_order", 1);
            set_int(options, "max_reload", 3);
            set_int(options, "reconnect_streamed", 1);
            set_int(options, "reconnect_on_network_error", 1);
            set_int(options, "reconnect_delay_max", 5);
            set_int(options, "reconnect", 1);
            set_int(options, "fpsprobesize", 0);
            set_int(options, "rw_timeout", 5000000);
        }
        // Also for plain http: a redirect may lead to https.
        set_int(options, "tls_verify", 1);
        set_str(options, "ca_file", ca_file.c_str());
    } else if (contains(url, "rtmp://")) {
        // rtmp's own "timeout" would make it listen as a server: bound reads instead.
        set_int(options, "reconnect_by_outer", 1);
        set_int(options, "rw_timeout", 4000000);
        set_int(options, "fpsprobesize", 0);
        set_int(options, "skip_estimate_duration_from_pts", 1);
    } else if (contains(url, "srt://")) {
        set_str(options, "fflags", "nobuffer");
        set_str(options, "transtype", "live");
        set_str(options, "mode", "caller");
        set_str(options, "flags", "low_delay");
        set_int(options, "fpsprobesize", 0);
        set_int(options, "analyzeduration", 1000000);
    } else if (contains(url, "rtsp://")) {
        set_str(options, "rtsp_transport", url_method == 2 ? "udp" : "tcp");
    }
}

}  // namespace ZMedia
