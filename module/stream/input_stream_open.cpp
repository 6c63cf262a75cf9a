// InputStream: construction, the blocking open and stream selection.
#include <cmath>
#include <cstdio>

#include <curl/curl.h>

extern "C" {
#include <libavutil/display.h>
}

#include "common/log/base_log.h"
#include "common/log/url_mask.h"
#include "common/model/stream_element.h"
#include "common/model/sub_input_stream_info.h"
#include "common/notify/notify_listener_collection.h"
#include "module/stream/connect_notifier.h"
#include "module/stream/format_options.h"
#include "module/stream/input_stream.h"

namespace ZMedia {

namespace {

bool is_support_codec_id(AVCodecID id) {
    switch (id) {
    case AV_CODEC_ID_H264:
    case AV_CODEC_ID_HEVC:
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_MP3:
    case AV_CODEC_ID_AAC:
    case AV_CODEC_ID_FLAC:
        return true;
    default:
        return false;
    }
}

// Whole frames per second; 0 for a rate without denominator or out of range
// (a damaged header).
int whole_rate(AVRational rate) {
    double fps = rate.den == 0 ? 0 : double(rate.num) / rate.den;
    return fps > 0 && fps < 1e6 ? static_cast<int>(fps) : 0;
}

const int32_t *display_matrix_of(const AVCodecParameters *parameters) {
    const AVPacketSideData *side_data = av_packet_side_data_get(
        parameters->coded_side_data, parameters->nb_coded_side_data, AV_PKT_DATA_DISPLAYMATRIX);
    if (!side_data || side_data->size < 9 * sizeof(int32_t))
        return nullptr;
    return reinterpret_cast<const int32_t *>(side_data->data);
}

// The URL with every query parameter appended, or unchanged when libcurl cannot do it.
std::string with_query(const std::string &url, const std::map<std::string, std::string> &parameters) {
    CURLU *handle = curl_url();
    if (!handle)
        return url;
    std::string result = url;
    bool ok = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    for (auto it = parameters.begin(); ok && it != parameters.end(); ++it) {
        std::string part = it->first + "=" + it->second;
        ok = curl_url_set(handle, CURLUPART_QUERY, part.c_str(), CURLU_APPENDQUERY) == CURLUE_OK;
    }
    char *full = nullptr;
    if (ok && curl_url_get(handle, CURLUPART_URL, &full, 0) == CURLUE_OK)
        result = full;
    curl_free(full);
    curl_url_cleanup(handle);
    return result;
}

}  // namespace

InputStream::InputStream(int serial, NotifyListenerCollection *listeners,
                         ISwitchQualityPositionReachedListener *switch_listener,
                         IInputStreamReopenListener *reopen_listener, int quality_serial, BaseLog *log)
    : AtomicLogable(log), ca_file_(DEFAULT_CA_FILE), serial_(serial), packet_(av_packet_alloc()),
      listeners_(listeners), switch_listener_(switch_listener), quality_serial_(quality_serial),
      reopen_listener_(reopen_listener),
      runner_([this] { return unpack_packet_pass(); },
              [this] { ZLOG(log_.load(), LOG_LEVEL_INFO, "unpack_packet_loop thread is over"); },
              [this] { return send_start_markers(); }) {}

InputStream::~InputStream() {
    stop();
    close();
    av_packet_free(&packet_);
    av_packet_free(&pre_read_packet_);
    av_dict_free(&open_options_);
    delete switch_params_.exchange(nullptr);
}

bool InputStream::open(StreamElement *element, std::list<SubInputStreamInfo *> &infos,
                       int open_attempts, long *duration, bool is_live,
                       InputStreamOpenInterruptCallback *interrupt_callback,
                       std::map<std::string, std::string> *query_parameters, bool pending_mode) {
    if (event_context_) {
        ZLOG(log_.load(), LOG_LEVEL_ERROR, "open refused: the input was opened before");
        return false;
    }
    open_attempts_ = open_attempts;
    element_ = element;
    query_parameters_ = query_parameters;
    is_live_ = is_live;
    pending_mode_.store(pending_mode);
    BaseLog *log = log_.load();
    ZLOG(log, LOG_LEVEL_INFO, "open url = %s", mask_url(element->get_url()).c_str());

    if (av_protocol_event_context_open(&event_context_, this) < 0) {
        ZLOG(log, LOG_LEVEL_ERROR, "protocol event context open failed");
        return false;
    }
    notifier_ = std::make_unique<ConnectNotifier>(listeners_.load(), element->get_user_type(),
                                                  element->get_url_type(), element->get_quality(),
                                                  element->get_url(), log);
    event_context_->opaque = notifier_.get();
    event_context_->callback = &forward_protocol_event;

    int result = 0;
    format_ = open_internal(interrupt_callback, result);
    if (!format_) {
        notify_element(NOTIFY_STREAM_OPEN_ERROR, 2, element->get_url().c_str(), result);
        return false;
    }
    describe_streams();
    select_streams(infos);
    int64_t start = format_->get()->start_time;
    start_time_ms_.store(start == AV_NOPTS_VALUE ? 0 : start / 1000);
    if (duration)
        *duration = static_cast<long>(format_->get()->duration / 1000);
    return true;
}

std::vector<std::string> InputStream::open_urls() const {
    std::vector<std::string> urls{element_->get_url()};
    if (!element_->get_backup_url().empty())
        urls.push_back(element_->get_backup_url());
    if (query_parameters_ && !query_parameters_->empty())
        for (std::string &url : urls)
            url = with_query(url, *query_parameters_);
    return urls;
}

void InputStream::init_format_options(const std::string &url) {
    av_dict_free(&open_options_);
    char dispatcher[32];
    std::snprintf(dispatcher, sizeof(dispatcher), "%p", static_cast<void *>(event_context_));
    av_dict_set(&open_options_, "protocol_event_dispatcher", dispatcher, 0);
    if (!element_->get_referer().empty())
        av_dict_set(&open_options_, "referer", element_->get_referer().c_str(), 0);
    add_scheme_options(&open_options_, url, is_live_, static_cast<int>(element_->get_url_method()),
                       ca_file_);
}

std::unique_ptr<FormatInput> InputStream::open_internal(
    InputStreamOpenInterruptCallback *interrupt_callback, int &result) {
    BaseLog *log = log_.load();
    std::vector<std::string> urls = open_urls();
    result = -1;
    if (open_attempts_ < 1) {
        ZLOG(log, LOG_LEVEL_ERROR, "no open attempt allowed result=%d", result);
        return nullptr;
    }
    init_format_options(urls.front());
    for (int attempt = 0;; ++attempt) {
        if (runner_.stop_requested()) {
            ZLOG(log, LOG_LEVEL_ERROR, "open stopped result=%d", result);
            return nullptr;
        }
        const std::string &url = urls[attempt % urls.size()];
        ZLOG(log, LOG_LEVEL_DEBUG, "try open url=%s time=%d", mask_url(url).c_str(), attempt);
        auto input = std::make_unique<FormatInput>(interrupt_callback, runner_.stop_flag());
        notifier_->set_stream_element(element_, attempt);
        result = input->open(url, open_options_);
        if (input->interrupt_requested()) {
            result = AVERROR_EXIT;
            ZLOG(log, LOG_LEVEL_DEBUG, "avformat_open_input interrupt result=%d", result);
        }
        ZLOG(log, LOG_LEVEL_DEBUG, "avformat_open_input ret=%d", result);
        if (result != 0) {
            if (result == AVERROR_EXIT || attempt + 1 >= open_attempts_) {
                ZLOG(log, LOG_LEVEL_ERROR, "open failed after %d attempts result=%d", attempt + 1, result);
                return nullptr;
            }
            continue;
        }
        if (is_live_)
            reconnect_enabled_ = true;
        result = input->find_stream_info();
        if (input->interrupt_requested()) {
            result = AVERROR_EXIT;
            ZLOG(log, LOG_LEVEL_DEBUG, "avformat_find_stream_info interrupt result=%d", result);
        }
        if (result < 0) {
            ZLOG(log, LOG_LEVEL_ERROR, "avformat_find_stream_info error result=%d", result);
            return nullptr;
        }
        input->release_interrupt_callback();
        result = 0;
        return input;
    }
}

InputStream::StreamChoice InputStream::choose_stream(const AVStream *stream) const {
    const AVCodecParameters *parameters = stream->codecpar;
    URLType url_type = element_->get_url_type();
    if (parameters->codec_type == AVMEDIA_TYPE_AUDIO &&
        (url_type == ZVIDEO || parameters->ch_layout.nb_channels == 0))
        return STREAM_SKIPPED;
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && url_type == ZAUDIO)
        return STREAM_SKIPPED;
    return is_support_codec_id(parameters->codec_id) ? STREAM_KEPT : STREAM_UNSUPPORTED;
}

void InputStream::select_streams(std::list<SubInputStreamInfo *> &infos) {
    AVFormatContext *context = format_->get();
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        AVStream *stream = context->streams[i];
        switch (choose_stream(stream)) {
        case STREAM_SKIPPED:
            break;
        case STREAM_UNSUPPORTED:
            notify_stream(stream->index, NOTIFY_CODEC_NOT_SUPPORTED, 1,
                          static_cast<int>(stream->codecpar->codec_id));
            break;
        case STREAM_KEPT: {
            auto *info = new SubInputStreamInfo(log_.load());
            info->reset(stream, element_);
            infos.push_back(info);
            break;
        }
        }
    }
}

void InputStream::describe_streams() {
    AVFormatContext *context = format_->get();
    kept_streams_.clear();
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        AVStream *stream = context->streams[i];
        KeptStream &kept = kept_streams_[stream->index];
        kept.stream_id = stream->id;
        kept.media_type = stream->codecpar->codec_type;
        bool average_known = stream->avg_frame_rate.num != 0 && stream->avg_frame_rate.den != 0;
        kept.frame_rate = whole_rate(average_known ? stream->avg_frame_rate : stream->r_frame_rate);
        kept.rotation = get_rotation(display_matrix_of(stream->codecpar));
    }
}

float InputStream::get_rotation(const int32_t *display_matrix) {
    if (!display_matrix)
        return 0;
    double angle = av_display_rotation_get(display_matrix);
    // A degenerate matrix has no angle.
    if (std::isnan(angle))
        return 0;
    float theta = -static_cast<float>(angle);
    return -(theta - 360 * std::floor(theta / 360 + 0.0025f));
}

bool InputStream::close() {
    format_.reset();
    // The notifier is the context's opaque: it goes after the context.
    av_protocol_event_context_closep(&event_context_);
    notifier_.reset();
    return true;
}

void InputStream::set_wrapper_multi_queue(AVMediaType type, int stream_index,
                                          IWrapperMultiQueueSendable<PacketWrapper> *queue) {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    queues_by_index_[stream_index] = queue;
    registered_queues_[stream_index] = {type, queue};
}

void InputStream::set_log(BaseLog *log) {
    AtomicLogable::set_log(log);
    if (notifier_)
        notifier_->set_log(log);
}

void InputStream::set_ca_file(const std::string &ca_file) { ca_file_ = ca_file; }

URLType InputStream::get_url_type() const { return element_->get_url_type(); }

const std::string &InputStream::get_user_type() const { return element_->get_user_type(); }

int InputStream::get_quality() const { return element_->get_quality(); }

}  // namespace ZMedia
