/*
 * Picks a decoder for a stream by media type and, for video, by priority, then builds it with the
 * objects the factory was given. The decode type chosen for video is reported to the player before
 * the component is built. The environment, texture manager and player are held as plain pointers
 * that the factory never deletes, so they must outlive its use.
 */
#include "harmony/module/codec/harmony_decoder_component_factory.h"

#include <utility>

#include "common/model/sub_input_stream_info.h"
#include "common/notify/notify_args.h"
#include "harmony/module/codec/harmony_hardware_decode_component.h"
#include "module/codec/soft_decoder_component.h"
#include "module/codec/video_frame_skip_strategy.h"

namespace ZMedia {

namespace {

constexpr int kSoftwareDecodeType = SoftDecoderComponent::DECODER_TYPE;
// A decode type to report, not a priority: priority 2 selects software, while priority 3 gives
// this value.
constexpr int kNoDecodeType = 2;

}  // namespace

HarmonyDecoderComponentFactory::HarmonyDecoderComponentFactory(int api_level, std::string os_version,
                                                               IGLRenderEnviroment *hardware_env,
                                                               GLTextureManager *texture_manager,
                                                               INotifyListener *player, BaseLog *log)
    : api_level_(api_level),
      os_version_(std::move(os_version)),
      hardware_env_(hardware_env),
      texture_manager_(texture_manager),
      player_(player),
      log_(log) {}

IDecoderComponent *HarmonyDecoderComponentFactory::create_decoder_componet(
    FrameOutput *output, IInputStreamCompositeOperation *composite, SubInputStreamInfo *stream_info,
    NotifyListenerCollection *notify, DecodePriority priority, BaseLog *log) {
    // Audio ignores the priority and is not reported. Any type other than audio and video gets
    // null, also without a report.
    const AVMediaType media_type = stream_info->get_media_type();
    if (media_type == AVMEDIA_TYPE_AUDIO)
        return create_software_decoder_componet(output, composite, stream_info, notify, nullptr, true, log);
    if (media_type != AVMEDIA_TYPE_VIDEO)
        return nullptr;
    // Priorities 0 and 1, and anything below, choose hardware, 2 chooses software, and 3 or more
    // chooses none.
    const int type = priority <= 1 ? HARMONY_DECODE_TYPE_HARDWARE : priority == 2 ? kSoftwareDecodeType : kNoDecodeType;
    // Comes before the branches so that the player also hears of a stream that gets no decoder.
    report_decode_type(stream_info, type);
    if (type == HARMONY_DECODE_TYPE_HARDWARE)
        return create_video_hardware_decoder_componet(output, composite, stream_info, notify,
                                                      HARMONY_DECODE_TYPE_HARDWARE, true, log);
    if (type == kSoftwareDecodeType)
        return create_software_decoder_componet(output, composite, stream_info, notify, nullptr, true, log);
    return nullptr;
}

IDecoderComponent *HarmonyDecoderComponentFactory::create_software_decoder_componet(
    FrameOutput *output, IInputStreamCompositeOperation *composite, SubInputStreamInfo *stream_info,
    NotifyListenerCollection *notify, IFrameSkipStrategy *skip_strategy, bool notify_directly, BaseLog *log) {
    // The factory keeps no pointer to the new component, so releasing it is up to the receiver.
    // The same holds for the hardware one.
    return new SoftDecoderComponent(log, output, composite, stream_info, notify, skip_strategy, notify_directly,
                                    nullptr);
}

IDecoderComponent *HarmonyDecoderComponentFactory::create_video_hardware_decoder_componet(
    FrameOutput *output, IInputStreamCompositeOperation *composite, SubInputStreamInfo *stream_info,
    NotifyListenerCollection *notify, HarmonyDecodeType type, bool notify_directly, BaseLog *log) {
    // The wait time is passed in at construction, so a later set_frame_wait_ms leaves this
    // component as it is.
    return new HarmonyHardwareDecodeComponent(output, composite, stream_info, notify, type, hardware_env_,
                                              texture_manager_, log, notify_directly, nullptr, frame_wait_ms_);
}

IFrameSkipStrategy *HarmonyDecoderComponentFactory::get_frame_skip_strategy(int fps, BaseLog *log) const {
    // API level 22 skips frames at any rate. Level 23 skips only above 44 fps, so 60 fps skips
    // while 44 and 30 do not. From level 24 on, the rate no longer matters.
    const bool skip_frames = api_level_ < 23 || (api_level_ < 24 && fps > 44);
    return new VideoFrameSkipStrategy(log, skip_frames ? VideoFrameSkipStrategy::SKIP_LEVEL_FRAME
                                                       : static_cast<VideoFrameSkipStrategy::SkipLevel>(1));
}

void HarmonyDecoderComponentFactory::report_decode_type(SubInputStreamInfo *stream_info, int type) {
    if (!player_)
        return;
    // Lives on the stack until on_notify returns, so a listener that needs the value later has to
    // copy it.
    const NotifyArgs args(type);
    player_->on_notify(stream_info->get_user_type(), stream_info->get_url_type(), stream_info->get_quality(),
                       stream_info->get_stream_id(), stream_info->get_stream_index(), AVMEDIA_TYPE_VIDEO,
                       NOTIFY_VIDEO_DECODE_TYPE, 1, args);
}

}  // namespace ZMedia
